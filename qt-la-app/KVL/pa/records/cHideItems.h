#pragma once

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>

class PAFilterModel;

// The worker that decides which report rows the protocol filter shows. It
// walks the rows in order, keeps pace with a live capture by sleeping when
// it has caught up, and is woken when rows arrive.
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
  QWaitCondition wakeCondition_;
  QMutex waitMutex_;
  bool wakePending_ = false;
};
