#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// The idle probe-detection thread of the channel widget: it runs until it
// is stopped and does no work of its own meanwhile, so it waits on a
// condition and a stop ends it at once.
class cDetectProbe : public QThread {
  Q_OBJECT

 public:
  explicit cDetectProbe(QObject* parent = nullptr) : QThread(parent) {}
  ~cDetectProbe() override;

  // Clears the run flag; the thread ends soon after (wait() for it).
  void Stop();
  bool IsRunning() const;

 protected:
  void run() override;

 private:
  mutable QMutex m_mutex;
  QWaitCondition m_wake;
  bool m_stop = false;
  bool m_running = false;
};
