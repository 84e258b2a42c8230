#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class PAWaitCapture;

// The flags the wait dialog and its worker share. They outlive the dialog
// when a worker does not end in time.
struct PAWaitShared {
  std::atomic<bool> cancel{false};
  std::atomic<bool> decodeDone{false};
  std::mutex mutex;
  std::condition_variable wake;

  // Waits up to ms or until woken by a cancel or the decoding's end.
  void Pause(int ms) {
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait_for(lock, std::chrono::milliseconds(ms));
  }
  void Wake() {
    std::lock_guard<std::mutex> lock(mutex);
    wake.notify_all();
  }
};

// The wait dialog's worker while a page stops its capture: it reports the
// capture's wind-down every 300 ms and, when decoding follows, waits for
// the decoding to end or for Cancel.
class PAWaitStopThread : public QObject {
  Q_OBJECT

 public:
  PAWaitStopThread(PAWaitCapture* page, std::shared_ptr<PAWaitShared> shared, bool waitForDevice);

  // The progress figure of one poll; first tells whether the device has
  // not yet reported its pending data (wait-for-device mode).
  static int CaptureProgress(const PAWaitCapture& page, bool waitForDevice, bool decoding, bool* first);

 signals:
  void finished();
  void sig_EnableCancel(bool enable);
  void sig_UpdatePADataProgress(int progress);
  void sig_UpdatePADataProgressMsg(const QString& message);

 public slots:
  void process();

 private:
  PAWaitCapture* page_;
  std::shared_ptr<PAWaitShared> shared_;
  bool waitForDevice_;
};
