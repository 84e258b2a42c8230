#pragma once

#include <QThread>

#include "decode/DecodeRun.h"

class LaDecodeHandler;

// Runs one handler's Analysis on a worker thread of its own (rows decode
// side by side), then copies the result arrays into the handler's storage and
// precomputes the per-item attributes. It ends by emitting the handler's
// sig_resultReady, or, when stopped, by clearing the handler's busy flag
// without a signal. It deletes itself when finished.
class LaDecodeThread final : public QThread {
  Q_OBJECT

 public:
  // run: the handler's state of this decode (capture, stop request).
  LaDecodeThread(LaDecodeHandler* handler, AnalysisFn analysis, DecodeRun* run);

 protected:
  void run() override;

 private:
  LaDecodeHandler* handler_;
  AnalysisFn analysis_;
  DecodeRun* run_;
};
