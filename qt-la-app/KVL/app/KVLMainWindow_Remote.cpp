// The main window's side of remote control: it starts the server's
// transport and answers the server's requests. No command handler exists
// yet, so every command is answered "no handler" (9998) and every JSON
// payload or request "not supported" (9995); each request still gets exactly
// one reply, which is what a waiting client relies on.
#include <QCoreApplication>

#include "app/KVLMainWindow.h"
#include "app/ZqApplication.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"

namespace {
constexpr uint kFailed = 2;
constexpr uint kNoHandler = 9998;
constexpr uint kNotSupported = 9995;
constexpr unsigned kHostTcp = 4;
constexpr unsigned kHostGrpc = 8;

// The monitor's settings live in the user profile file, opened anew for
// every read and write.
bool OpenMonitorSettings(cEnvFile& file) {
  const QString path = SettingsFilePath("UserEnv_LA.zqr");
  return !path.isEmpty() && file.Open(path) == 0;
}

QString CommandItemKey(int n) { return QString("%1#%2").arg("LA_ZQVISA_CMD_ITEM").arg(n); }
}  // namespace

QStringList KVLMainWindow::ReadVisaCommandHistory() {
  QStringList commands;
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return commands;
  int count = 0;
  file.ReadInt("LA_ZQVISA_CMD_COUNT", count, 0);
  // The count comes from a file: never more entries than a history holds.
  count = qBound(0, count, kMaxVisaCommands);
  for (int n = 1; n <= count; ++n) {
    QString command;
    file.ReadString(CommandItemKey(n), command, QString());
    commands << command;
  }
  return commands;
}

bool KVLMainWindow::ReadVisaConfig(int* hostType, QString* ip, short* port) {
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return false;
  QString host;
  QString address;
  int number = 0;
  const bool haveHost = file.ReadString("LA_ZQVISA_HOST", host, QString()) == 0;
  const bool haveIp = file.ReadString("LA_ZQVISA_IP", address, QString()) == 0;
  const bool havePort = file.ReadInt("LA_ZQVISA_PORT", number, 0) == 0;
  if (host == "TCP")
    *hostType = int(kHostTcp);
  else if (host == "gRPC")
    *hostType = int(kHostGrpc);
  *ip = address;
  *port = short(number & 0xFFFF);
  return haveHost && haveIp && havePort;
}

void KVLMainWindow::on_VISAMonitorSaveCommand(const QStringList& strCommands) {
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return;
  file.WriteInt("LA_ZQVISA_CMD_COUNT", strCommands.size());
  for (int n = 1; n <= strCommands.size(); ++n) file.WriteString(CommandItemKey(n), strCommands.at(n - 1));
}

void KVLMainWindow::on_VISAMonitorSaveConfig(unsigned uiHostType, const QString& strIP, quint16 uiPort) {
  QString host;
  if (uiHostType == kHostTcp)
    host = "TCP";
  else if (uiHostType == kHostGrpc)
    host = "gRPC";
  else
    return;
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return;
  file.WriteString("LA_ZQVISA_HOST", host);
  file.WriteString("LA_ZQVISA_IP", strIP);
  file.WriteInt("LA_ZQVISA_PORT", int(uiPort));
}

void KVLMainWindow::HandOverCommandTable() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (app && app->server()) app->server()->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
}

void KVLMainWindow::StartRemoteServer() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (!app || !app->server()) return;
  ZqVISA* server = app->server();
  if (remoteStart_.host.compare("grpc", Qt::CaseInsensitive) == 0 &&
      server->StartRPCServer(remoteStart_.port)) {
    // The address the server listens on; storing the wildcard address would
    // later have the monitor offer the program to every network peer.
    on_VISAMonitorSaveConfig(kHostGrpc, "127.0.0.1", remoteStart_.port);
    return;
  }
  if (!server->StartLocalServer()) WriteSystemLog(2, "Remote-control local socket not started", __LINE__);
}

void KVLMainWindow::receivedCommand(uint uiJobId, uint, uint, const QStringList&, const QStringList&) {
  RemoteCommandRunning = true;
  emit storeResponse(uiJobId, kFailed, kNoHandler, QByteArray());
  RemoteCommandRunning = false;
}

void KVLMainWindow::receivedJSONFile(uint uiJobId, const QByteArray&) {
  emit storeJSONResponse(uiJobId, kFailed, kNotSupported, QString(), QByteArray());
}

void KVLMainWindow::requestJSONFile(uint uiJobId, int iConfigType, qint64) {
  QString type = "Unknown";
  if (auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance()))
    type = app->ConfigTypeTable().NameOfId(iConfigType);
  emit storeJSONResponse(uiJobId, kFailed, kNotSupported, type, QByteArray());
}
