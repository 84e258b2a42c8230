#include "decode/LaDecodeThread.h"

#include <QMutexLocker>

#include "decode/LaDecodeHandler.h"

LaDecodeThread::LaDecodeThread(LaDecodeHandler* handler, AnalysisFn analysis, DecodeRun* run)
    : handler_(handler), analysis_(analysis), run_(run) {}

void LaDecodeThread::run() {
  handler_->threadRunning_ = false;
  QMutexLocker lock(&GlobalDecodeLock());
  handler_->threadRunning_ = true;
  int count = 0;
  // A stop requested while this thread waited for the lock is honoured
  // without calling the plug-in at all.
  if (analysis_ && !run_->stopRequested.load()) {
    count = handler_->CallAnalysis(analysis_);
    if (count > 0 && !run_->stopRequested.load()) count = handler_->StoreResults(count, *run_);
  }
  const bool stopped = run_->stopRequested.load();
  handler_->threadRunning_ = false;
  lock.unlock();
  if (stopped)
    handler_->busy_ = false;
  else
    emit handler_->sig_resultReady(handler_, count > 0 ? count : 0);
}
