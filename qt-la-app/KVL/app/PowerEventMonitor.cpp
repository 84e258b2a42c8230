#include "app/PowerEventMonitor.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QUuid>

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";

QDBusConnection OpenBus(const QString& address) {
  if (address == "system") return QDBusConnection::systemBus();
  return QDBusConnection::connectToBus(address, "qrx-power-" + QUuid::createUuid().toString(QUuid::Id128));
}

}  // namespace

QString PowerEventMonitor::ConfiguredBus() {
  const QString path = ProgramConfigFolder() + "/EnvConfig.zqr";
  QString bus;
  if (QFileInfo::exists(path)) {
    cEnvFile config;
    if (config.Open(path, true) == 0) config.ReadString("PowerEventBus", bus, QString());
  }
  bus = bus.trimmed();
  return bus.isEmpty() ? QString("system") : bus;
}

PowerEventMonitor::PowerEventMonitor(const QString& busAddress, QObject* parent)
    : QObject(parent), bus_(OpenBus(busAddress)) {
  if (!bus_.isConnected()) {
    WriteSystemLog(2, "Suspend and resume notices not available: no connection to the login manager's bus",
                   __LINE__);
    return;
  }
  connected_ =
      bus_.connect(kService, kPath, kInterface, "PrepareForSleep", this, SLOT(onPrepareForSleep(bool)));
  if (connected_) TakeSleepDelay();
}

PowerEventMonitor::~PowerEventMonitor() {
  ReleaseSleepDelay();
  if (bus_.name() != QDBusConnection::systemBus().name()) QDBusConnection::disconnectFromBus(bus_.name());
}

void PowerEventMonitor::TakeSleepDelay() {
  if (inhibitor_.isValid()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
  call << QString("sleep") << QString("QRX") << QString("Releasing the analyzer connections")
       << QString("delay");
  const QDBusReply<QDBusUnixFileDescriptor> reply = bus_.call(call, QDBus::Block, 5000);
  if (reply.isValid())
    inhibitor_ = reply.value();
  else
    WriteSystemLog(2, "No sleep delay lock: " + reply.error().message().toUtf8(), __LINE__);
}

void PowerEventMonitor::ReleaseSleepDelay() {
  // Closing the descriptor is what lets the sleep go ahead.
  inhibitor_ = QDBusUnixFileDescriptor();
}

void PowerEventMonitor::onPrepareForSleep(bool start) {
  if (start) {
    emit Suspending();
    ReleaseSleepDelay();
  } else {
    TakeSleepDelay();
    emit Resumed();
  }
}
