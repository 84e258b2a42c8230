#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

// The system's suspend and resume notices from logind. While the program
// runs it holds a sleep delay lock, so that the machine waits (up to
// logind's delay limit) until the analyzers are let go; the lock is given
// back once Suspending has been handled and taken again after the resume.
class PowerEventMonitor : public QObject {
  Q_OBJECT
 public:
  // busAddress: "system" for the system bus, else a D-Bus address (tests
  // run their own login manager on a private bus).
  explicit PowerEventMonitor(const QString& busAddress, QObject* parent = nullptr);
  ~PowerEventMonitor() override;

  bool IsConnected() const { return connected_; }
  bool HoldsSleepDelay() const { return inhibitor_.isValid(); }

  // The bus named by the program setting "PowerEventBus" (default "system").
  static QString ConfiguredBus();

 signals:
  // Handled synchronously: the sleep waits until the slots return.
  void Suspending();
  void Resumed();

 private slots:
  void onPrepareForSleep(bool start);

 private:
  void TakeSleepDelay();
  void ReleaseSleepDelay();

  QDBusConnection bus_;
  QDBusUnixFileDescriptor inhibitor_;
  bool connected_ = false;
};
