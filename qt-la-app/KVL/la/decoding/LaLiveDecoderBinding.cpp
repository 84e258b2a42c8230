#include "la/decoding/LaLiveDecoderBinding.h"

#include "decode/LaDecodeHandler.h"
#include "decode/LiveDecodeSync.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

LaLiveDecoderBinding::LaLiveDecoderBinding(LaDecodeHandler* handler, LaDecodeReport* report)
    : handler_(handler), report_(report) {}

LaLiveDecoderBinding::~LaLiveDecoderBinding() { EndWatcher(); }

void LaLiveDecoderBinding::EndWatcher() {
  if (!watcher_.joinable()) return;
  // The engine's stop flag ends the watcher; a binding dropped without a
  // run ending (a failed start) raises the handler's flag itself.
  if (sync_) sync_->Abort();
  watcher_.join();
}

bool LaLiveDecoderBinding::StartLiveDecode(int index, QSemaphore* permits, QWaitCondition* newData,
                                           QMutex* mutex, const std::atomic<int>* abort) {
  started_ = false;
  EndWatcher();
  if (!handler_ || !permits || !newData || !mutex || !abort) return false;
  // A fresh record per run: the last run's waiters are gone, its counter
  // must not carry over.
  sync_ = std::make_unique<LiveDecodeSync>();
  sync_->permits.UseSemaphore(permits);
  if (!handler_->StartLiveDecode(index, sync_.get())) return false;
  if (report_) handler_->AttachLiveReport(report_);
  watcher_ = std::thread([this, newData, mutex, abort] { WatchForStop(newData, mutex, abort); });
  started_ = true;
  return true;
}

void LaLiveDecoderBinding::WatchForStop(QWaitCondition* newData, QMutex* mutex,
                                        const std::atomic<int>* stop) {
  {
    // The engine raises the flag before it wakes under this mutex: looked
    // at under the mutex, the flag cannot rise unseen.
    QMutexLocker lock(mutex);
    while (stop->load() == 0 && !sync_->Aborted()) newData->wait(mutex, 100);
  }
  sync_->Abort();
}

bool LaLiveDecoderBinding::RunDecodeProc(bool last) {
  if (!started_) return false;
  return handler_->RunDecodeProc(last);
}

bool LaLiveDecoderBinding::RunReportProc() {
  if (!started_) return false;
  return handler_->RunReportProc();
}

void LaLiveDecoderBinding::TrimLiveResults(qint64 timeStampPs) {
  if (started_) handler_->TrimLiveResults(timeStampPs);
}

void LaLiveDecoderBinding::UpdateLiveReport() {
  if (!started_) return;
  handler_->BuildLiveAttributes();
  sync_->Announce(true);
}

quint64 LaLiveDecoderBinding::BlocksSeen() const { return sync_ ? sync_->Generation() : 0; }
