#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "remote/ZqVISAEntryPoints.h"
#include "remote/ZqVISARequestReader.h"

class QTcpServer;
class QAbstractSocket;
class QTcpSocket;

// The TCP transport of the remote-control server: framed command lines from
// one client at a time. It listens on the loopback address unless an
// address is given explicitly.
class ZqVISATCP : public QObject {
  Q_OBJECT
 public:
  explicit ZqVISATCP(QObject* parent = nullptr);
  ~ZqVISATCP() override;

  // address empty: the loopback address. Fails at once when something
  // already answers on that address and port.
  bool Start(const QString& address, quint16 port);
  void Stop();
  bool IsListening() const;
  QString ErrorString() const;
  quint16 ServerPort() const;
  QHostAddress ServerAddress() const;

  // Id 0 takes the command entry; others are ignored.
  void SetEntryPoint(int id, ZqVISACommandEntry entry);

  QString LastRequestError() const { return lastRequestError_; }

 public slots:
  void receivedResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse);
  void slotConnectionEstablished();

 private:
  void readRequests(QTcpSocket* socket);

  QTcpServer* server_ = nullptr;
  // QAbstractSocket: the pointer is read while a closing socket is already
  // past its QTcpSocket part.
  QPointer<QAbstractSocket> client_;
  QString error_;
  QString lastRequestError_;
  ZqVISACommandEntry commandEntry_;
  QHash<QObject*, std::shared_ptr<ZqVISARequestReader>> readers_;
};
