#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "remote/ZqVISAEntryPoints.h"
#include "remote/ZqVISARequestReader.h"

class QLocalServer;
class QLocalSocket;

// The local-socket transport of the remote-control server: one client at a
// time sends framed command lines and JSON documents and receives the
// reply frames. The socket is private to the user running the program.
class ZqVISALocal : public QObject {
  Q_OBJECT
 public:
  explicit ZqVISALocal(QObject* parent = nullptr);
  ~ZqVISALocal() override;

  bool Start(const QString& serverName);
  void Stop();
  bool IsListening() const;
  QString ErrorString() const;
  // The socket's path in the file system (empty when stopped).
  QString FullServerName() const;

  // Id 0 takes the command entry, id 3 the JSON entry; others are ignored.
  void SetEntryPoint(int id, ZqVISACommandEntry entry);
  void SetEntryPoint(int id, ZqVISAJsonEntry entry);

  // Replies a client may leave unread before it is dropped.
  static constexpr qint64 MaxUnreadBytes = 64ll * 1024 * 1024;
  // Connected clients (the current one and earlier ones still sending).
  int ClientCount() const { return readers_.size(); }
  // Clients dropped because they did not read their replies.
  int DroppedClients() const { return droppedClients_; }

  // Why the last request was refused (empty when none was).
  QString LastRequestError() const { return lastRequestError_; }

 public slots:
  void receivedResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse);
  void slotConnectionEstablished();

 private:
  void readRequests(QLocalSocket* socket);
  void handleRequest(const ZqVISAFrame::Request& request);
  // A socket path that another user owns, or that is not a socket, is left
  // alone; one that a live instance serves is not taken over.
  bool clearStaleSocket(const QString& serverName);

  QLocalServer* server_ = nullptr;
  QPointer<QLocalSocket> client_;
  QString serverName_;
  QString error_;
  QString lastRequestError_;
  int droppedClients_ = 0;
  ZqVISACommandEntry commandEntry_;
  ZqVISAJsonEntry jsonEntry_;
  QHash<QObject*, std::shared_ptr<ZqVISARequestReader>> readers_;
};
