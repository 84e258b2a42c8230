#include "decode/LaDecodeThread.h"

#include "decode/LaDecodeHandler.h"

LaDecodeThread::LaDecodeThread(LaDecodeHandler* handler, AnalysisFn analysis, DecodeRun* run)
    : handler_(handler), analysis_(analysis), run_(run) {}

void LaDecodeThread::run() {
  handler_->threadRunning_ = true;
  int count = 0;
  // A stop requested before this thread got to run is honoured without
  // calling the plug-in at all.
  if (analysis_ && !run_->stopRequested.load()) {
    count = handler_->CallAnalysis(analysis_);
    if (count > 0 && !run_->stopRequested.load()) count = handler_->StoreResults(count, *run_);
  }
  const bool stopped = run_->stopRequested.load();
  handler_->threadRunning_ = false;
  if (stopped)
    handler_->busy_ = false;
  else
    emit handler_->sig_resultReady(handler_, count > 0 ? count : 0);
}
