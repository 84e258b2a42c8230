#include "pa/framework/PAProtocolLookups.h"

#include "core/PathUtil.h"
#include "core/WorkDirectories.h"
#include "pa/framework/PAProtocolDescriptor.h"

#include <QDir>
#include <QStorageInfo>

bool IsProtocolAvailable(int protocolId, int featureMask) {
  for (const PAProtocolDescriptor* d = PAProtocolTable; d->ProtocolId != 0; ++d) {
    if (d->ProtocolId == protocolId)
      return d->RequiredFeatures == 0 || (d->RequiredFeatures & featureMask) != 0;
  }
  return false;
}

bool IsProtocolAvailable(int protocolId) {
  for (const PAProtocolDescriptor* d = PAProtocolTable; d->ProtocolId != 0; ++d)
    if (d->ProtocolId == protocolId) return true;
  return false;
}

int ProtocolChannelCount(int protocolId) {
  static const int table[][2] = {
      {770, 12},       {780, 16}, {790, 21}, {600, 18}, {820, 18}, {0x2100578, 18}, {0x21005AA, 18},
      {0x210060E, 18}, {750, 18}, {710, 18}, {660, 18}, {640, 16}, {0x21004E2, 11}, {700, 11},
      {610, 13},       {690, 20}, {680, 18}, {720, 18}, {760, 18}, {670, 21},       {630, 24},
      {650, 19},       {730, 32}, {840, 19}, {890, 32}, {870, 17}, {810, 11},       {0x2100514, 32},
  };
  for (const auto& entry : table) {
    if (entry[0] == protocolId) return entry[1];
  }
  return 0;
}

int MapLegacyProtocolId(int id) {
  switch (id) {
    case 0x11005DC:
      return 0x1100578;
    case 0x21005DC:
      return 0x2100578;
    case 0x31005DC:
      return 0x3100578;
    case 0x41005DC:
      return 0x4100578;
    default:
      return id;
  }
}

QString GetPAWorkFolder() {
  QString folder = GetWorkingDirectory();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  folder = NormalizePath(folder);
  QDir().mkpath(folder);
  return folder;
}

bool WorkFolderHasSpace() {
  const QStorageInfo volume(GetWorkingDirectory());
  return volume.isValid() && volume.bytesAvailable() > qint64(100) * 1048576;
}
