#pragma once

#include <QString>
#include <QThread>
#include <atomic>

// The About dialog's update check. It looks nothing up: after its wait it
// reports that the running version is the latest. It has no parent, so it
// outlives an About dialog closed during the wait, and deletes itself when
// its run ends.
class ZqUpdateChecker : public QThread {
  Q_OBJECT
 public:
  static constexpr uint32_t WaitMs = 10000;

  ZqUpdateChecker() = default;

  QString CurrentVersion;
  std::atomic<bool> StopRequested{false};

 signals:
  void Done(bool updateAvailable, const QString& newVersion);

 public slots:
  // Recorded only: the wait is not cut short.
  void ForceStop();

 protected:
  void run() override;
};
