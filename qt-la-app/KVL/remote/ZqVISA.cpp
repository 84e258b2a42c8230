#include "remote/ZqVISA.h"

#include "remote/ZqVISAPrivate.h"

ZqVISA::ZqVISA(const QString& serverName, QObject* parent)
    : QObject(parent), d_(new ZqVISAPrivate(this, serverName)) {}

ZqVISA::~ZqVISA() { delete d_; }

void ZqVISA::SetCommandTable(const RemoteCommandRecord* records, int count) {
  d_->SetCommandTable(records, count);
}

bool ZqVISA::StartLocalServer() { return d_->StartLocal(); }

bool ZqVISA::StartRPCServer(quint16 port) { return d_->StartRPC(port); }

void ZqVISA::storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse) {
  d_->StoreResponse(uiJobId, uiCmdResult, uiStatus, baResponse);
}

void ZqVISA::storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QString& strConfigType,
                               const QByteArray& baResponse) {
  d_->StoreJSONResponse(uiJobId, uiCmdResult, uiStatus, strConfigType, baResponse);
}
