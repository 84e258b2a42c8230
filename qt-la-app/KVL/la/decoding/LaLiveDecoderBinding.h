#pragma once

#include "device/capture/LiveDecoder.h"

#include <atomic>
#include <memory>
#include <thread>

class LaDecodeHandler;
class LaDecodeReport;
struct LiveDecodeSync;

// A decoder row's handler as the live capture engine drives it. The
// handler's workers take their permits from the engine's gate, so the
// engine's converter, holding all of them, never appends or trims the store
// under a decoder's reads. The handler waits for a block counter that the
// engine does not keep: the converter's report call (made with the whole
// gate held, after every append) advances it, and a watcher raises the
// handler's abort flag once the engine's stop flag is up.
class LaLiveDecoderBinding final : public LiveDecoder {
 public:
  // report (may be null) shows the live rows from the start of a run.
  LaLiveDecoderBinding(LaDecodeHandler* handler, LaDecodeReport* report);
  ~LaLiveDecoderBinding() override;

  bool StartLiveDecode(int index, QSemaphore* permits, QWaitCondition* newData, QMutex* mutex,
                       const std::atomic<int>* abort) override;
  bool RunDecodeProc(bool last) override;
  bool RunReportProc() override;
  void TrimLiveResults(qint64 timeStampPs) override;
  void UpdateLiveReport() override;

  // Blocks handed over in this run (tests).
  quint64 BlocksSeen() const;

 private:
  void WatchForStop(QWaitCondition* newData, QMutex* mutex, const std::atomic<int>* stop);
  void EndWatcher();

  LaDecodeHandler* handler_;
  LaDecodeReport* report_;
  std::unique_ptr<LiveDecodeSync> sync_;
  std::thread watcher_;
  std::atomic<bool> started_{false};
};
