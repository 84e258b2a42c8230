#include "remote/ZqVISATCP.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>

ZqVISATCP::ZqVISATCP(QObject* parent) : QObject(parent) {}

ZqVISATCP::~ZqVISATCP() { Stop(); }

bool ZqVISATCP::Start(const QString& address, quint16 port) {
  Stop();
  error_.clear();
  QHostAddress host(QHostAddress::LocalHost);
  if (!address.trimmed().isEmpty() && !host.setAddress(address.trimmed())) {
    error_ = QString("\"%1\" is not an IP address").arg(address);
    return false;
  }
  if (port != 0) {
    // Someone already answering there keeps the port.
    QTcpSocket probe;
    probe.connectToHost(host, port);
    probe.waitForConnected(500);
    const bool taken = probe.state() != QAbstractSocket::UnconnectedState;
    probe.abort();
    if (taken) {
      error_ = QString("Port %1 of %2 is already in use").arg(port).arg(host.toString());
      return false;
    }
  }
  server_ = new QTcpServer(this);
  if (!server_->listen(host, port)) {
    error_ = server_->errorString();
    delete server_;
    server_ = nullptr;
    return false;
  }
  connect(server_, &QTcpServer::newConnection, this, &ZqVISATCP::slotConnectionEstablished);
  return true;
}

void ZqVISATCP::Stop() {
  if (server_) {
    server_->close();
    delete server_;  // the client sockets are its children
    server_ = nullptr;
  }
  readers_.clear();
  client_ = nullptr;
}

bool ZqVISATCP::IsListening() const { return server_ && server_->isListening(); }

QString ZqVISATCP::ErrorString() const { return server_ ? server_->errorString() : error_; }

quint16 ZqVISATCP::ServerPort() const { return server_ ? server_->serverPort() : 0; }

QHostAddress ZqVISATCP::ServerAddress() const { return server_ ? server_->serverAddress() : QHostAddress(); }

void ZqVISATCP::SetEntryPoint(int id, ZqVISACommandEntry entry) {
  if (id == ZqVISAEntry::SubmitCommand) commandEntry_ = std::move(entry);
}

void ZqVISATCP::slotConnectionEstablished() {
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* socket = server_->nextPendingConnection();
    if (!socket) return;
    // A reply goes out as separate frames; without this the second would
    // wait for the client's delayed acknowledgement of the first.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Later clients take over the replies; an earlier one may still send.
    client_ = socket;
    readers_.insert(socket, std::make_shared<ZqVISARequestReader>(false));
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (client_.data() == socket) client_ = nullptr;
      readers_.remove(socket);
      socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
    if (socket->bytesAvailable() > 0) readRequests(socket);
  }
}

void ZqVISATCP::readRequests(QTcpSocket* socket) {
  const auto reader = readers_.value(socket);
  if (!reader) return;
  QString error;
  const bool ok = reader->Read(
      socket,
      [this](const ZqVISAFrame::Request& request) {
        uint32_t jobId = 0;
        if (commandEntry_) commandEntry_(jobId, request.text.toUtf8());
      },
      error);
  if (!ok) {
    lastRequestError_ = error;
    qWarning("ZqVISA TCP: request refused, connection dropped: %s", qUtf8Printable(error));
    readers_.remove(socket);
    if (client_.data() == socket) client_ = nullptr;
    socket->abort();
    socket->deleteLater();
  }
}

void ZqVISATCP::receivedResponse(uint, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse) {
  for (const QByteArray& frame : ZqVISAFrame::ReplyFrames(uiCmdResult, uiStatus, baResponse, false)) {
    if (!client_) return;
    client_->write(frame);
    client_->flush();
  }
}
