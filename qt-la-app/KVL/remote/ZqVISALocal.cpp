#include "remote/ZqVISALocal.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtDebug>

#include <cerrno>

#include "core/logging/cSystemLog.h"

namespace {

// Where QLocalServer puts a socket of this name.
QString socketPath(const QString& name) {
  if (name.startsWith('/')) return name;
  return QDir::cleanPath(QDir::tempPath()) + '/' + name;
}

}  // namespace

ZqVISALocal::ZqVISALocal(QObject* parent) : QObject(parent) {}

ZqVISALocal::~ZqVISALocal() { Stop(); }

bool ZqVISALocal::clearStaleSocket(const QString& serverName) {
  const QString path = socketPath(serverName);
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
    if (errno == ENOENT) return true;
    error_ = QString("Cannot inspect the socket path %1").arg(path);
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    error_ = QString("The socket path %1 belongs to another user").arg(path);
    return false;
  }
  if (!S_ISSOCK(info.st_mode)) {
    error_ = QString("The socket path %1 exists and is not a socket").arg(path);
    return false;
  }
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500)) {
    probe.abort();
    error_ = QString("Another running instance serves %1").arg(path);
    return false;
  }
  return QLocalServer::removeServer(serverName);
}

bool ZqVISALocal::Start(const QString& serverName) {
  Stop();
  error_.clear();
  if (!clearStaleSocket(serverName)) {
    qWarning("ZqVISA local socket: %s", qUtf8Printable(error_));
    return false;
  }
  server_ = new QLocalServer(this);
  // Reachable by this user only: the commands drive the whole program.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(serverName)) {
    error_ = server_->errorString();
    delete server_;
    server_ = nullptr;
    return false;
  }
  serverName_ = serverName;
  connect(server_, &QLocalServer::newConnection, this, &ZqVISALocal::slotConnectionEstablished);
  return true;
}

void ZqVISALocal::Stop() {
  if (server_) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
  // Clients are not children of the server here; they go with the server's
  // close only in Qt's bookkeeping, so end them explicitly.
  for (QObject* socket : readers_.keys()) delete socket;
  readers_.clear();
  client_ = nullptr;
}

bool ZqVISALocal::IsListening() const { return server_ && server_->isListening(); }

QString ZqVISALocal::ErrorString() const { return server_ ? server_->errorString() : error_; }

QString ZqVISALocal::FullServerName() const { return server_ ? server_->fullServerName() : QString(); }

void ZqVISALocal::SetEntryPoint(int id, ZqVISACommandEntry entry) {
  if (id == ZqVISAEntry::SubmitCommand) commandEntry_ = std::move(entry);
}

void ZqVISALocal::SetEntryPoint(int id, ZqVISAJsonEntry entry) {
  if (id == ZqVISAEntry::SubmitJSON) jsonEntry_ = std::move(entry);
}

void ZqVISALocal::slotConnectionEstablished() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!socket) return;
    socket->setParent(this);
    // Later clients take over the replies; an earlier one may still send.
    client_ = socket;
    readers_.insert(socket, std::make_shared<ZqVISARequestReader>(true));
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      if (client_ == socket) client_ = nullptr;
      readers_.remove(socket);
      socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
    if (socket->bytesAvailable() > 0) readRequests(socket);
  }
}

void ZqVISALocal::readRequests(QLocalSocket* socket) {
  const auto reader = readers_.value(socket);
  if (!reader) return;
  QString error;
  if (!reader->Read(
          socket, [this](const ZqVISAFrame::Request& r) { handleRequest(r); }, error)) {
    lastRequestError_ = error;
    qWarning("ZqVISA local socket: request refused, connection dropped: %s", qUtf8Printable(error));
    readers_.remove(socket);
    if (client_ == socket) client_ = nullptr;
    socket->abort();
    socket->deleteLater();
  }
}

void ZqVISALocal::handleRequest(const ZqVISAFrame::Request& request) {
  if (request.kind == ZqVISAFrame::Command) {
    uint32_t jobId = 0;
    if (commandEntry_) commandEntry_(jobId, request.text.toUtf8());
  } else if (jsonEntry_) {
    jsonEntry_(0, request.document);
  }
}

void ZqVISALocal::receivedResponse(uint, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse) {
  if (!client_) return;
  QByteArray all;
  for (const QByteArray& frame : ZqVISAFrame::ReplyFrames(uiCmdResult, uiStatus, baResponse, true))
    all += frame;
  // The socket queues what the client has not taken yet and writes it as
  // the client reads, from the event loop; the GUI thread never waits for a
  // client. One that stops reading is let go before its replies fill memory.
  client_->write(all);
  // What the kernel takes now goes at once (flush does not wait): a client
  // that half-closes after its request still gets the reply.
  client_->flush();
  if (client_->bytesToWrite() > MaxUnreadBytes) {
    const QString line = QString("ZqVISA local socket: client dropped, %1 bytes of replies unread")
                             .arg(client_->bytesToWrite());
    qWarning("%s", qUtf8Printable(line));
    WriteSystemLog(2, line.toUtf8(), __LINE__);
    ++droppedClients_;
    QLocalSocket* socket = client_;
    readers_.remove(socket);
    client_ = nullptr;
    socket->abort();
    socket->deleteLater();
  }
}
