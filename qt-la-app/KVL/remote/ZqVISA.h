#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "remote/RemoteCommandRecord.h"

class ZqVISAPrivate;

// The remote-control server of the program. A transport hands it a command
// line; it gives the job an id, logs and parses it and emits
// receivedCommand; the main window answers through storeResponse, and the
// reply goes back to the client. One server per process, owned by the
// application object.
class ZqVISA : public QObject {
  Q_OBJECT
 public:
  explicit ZqVISA(const QString& serverName, QObject* parent = nullptr);
  ~ZqVISA() override;

  // The table is kept by pointer, not copied.
  void SetCommandTable(const RemoteCommandRecord* records, int count);
  // The local socket under the server name; true when listening.
  bool StartLocalServer();
  // The RPC transport through the ZqRPC64 library beside the program.
  bool StartRPCServer(quint16 port);

  ZqVISAPrivate* d() const { return d_; }

 signals:
  void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, const QStringList& iaPara,
                       const QStringList& iaRegExpStr);
  void receivedJSONFile(uint uiJobId, const QByteArray& baPayload);
  void requestJSONFile(uint uiJobId, int iConfigType, qint64 i64Count);

 public slots:
  void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse);
  void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QString& strConfigType,
                         const QByteArray& baResponse);

 private:
  ZqVISAPrivate* d_;
};
