#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

class PAFilterModel;

// The worker that decides which report rows the protocol filter shows. It
// walks the rows in order, keeps pace with a live capture by sleeping when
// it has caught up, and is woken when rows arrive. It runs on a thread
// its proxy starts and joins.
class cHideItems : public QObject {
  Q_OBJECT

 public:
  explicit cHideItems(PAFilterModel* filterModel);

  // Wakes the worker from its sleep (new rows, a stop, a pause's end).
  void Wake();

  std::atomic<bool> running{false};
  std::atomic<bool> busy{false};
  std::atomic<int> reportedRows{0};
  std::atomic<int> nextRow{0};
  std::atomic<int> shownCount{0};
  std::atomic<bool> progressFlag{false};
  std::atomic<bool> pauseRequest{false};

 signals:
  void finished();

 public slots:
  void process();

 private:
  void Sleep();

  PAFilterModel* filterModel_;
  std::condition_variable wakeCondition_;
  std::mutex waitMutex_;
  bool wakePending_ = false;
};
