// The main window's side of remote control: it starts the server's
// transport and answers the server's requests. No command handler exists
// yet, so every command is answered "no handler" (9998) and every JSON
// payload or request "not supported" (9995); each request still gets exactly
// one reply, which is what a waiting client relies on.
#include <QCoreApplication>

#include "app/KVLMainWindow.h"
#include "app/ZqApplication.h"
#include "core/logging/cSystemLog.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"

namespace {
constexpr uint kFailed = 2;
constexpr uint kNoHandler = 9998;
constexpr uint kNotSupported = 9995;
}  // namespace

void KVLMainWindow::HandOverCommandTable() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (app && app->server()) app->server()->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
}

void KVLMainWindow::StartRemoteServer() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (!app || !app->server()) return;
  ZqVISA* server = app->server();
  if (remoteStart_.host.compare("grpc", Qt::CaseInsensitive) == 0 &&
      server->StartRPCServer(remoteStart_.port))
    return;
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
