#include "core/cSysEnv.h"

#include "core/PathUtil.h"
#include "core/ProgramConfig.h"

namespace {

QString PageKey(const char* name, int index) {
  return QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(index);
}

QString RecentKey(int n) { return QStringLiteral("Recent Files#%1").arg(n); }

}  // namespace

cSysEnv::cSysEnv() = default;

QString cSysEnv::SystemEnvPath() {
  const QString folder = GetDocumentFolder();
  if (folder.isEmpty()) return QString();
  return NormalizePath(folder + QStringLiteral("\\Telvo\\QRX\\SystemEnv.zqr"));
}

bool cSysEnv::OpenFile() {
  const QString path = SystemEnvPath();
  if (path.isEmpty()) return false;
  return envFile.Open(path) == 0;
}

bool cSysEnv::LoadSystemEnv() {
  if (!OpenFile()) return false;
  envFile.ReadInt(QStringLiteral("Memory Percent"), memoryPercent, 50);
  envFile.ReadInt(QStringLiteral("Language"), language, -1);
  envFile.ReadInt(QStringLiteral("U2TrSize"), usb2TransferSize, 0);
  envFile.ReadInt(QStringLiteral("U3TrSize"), usb3TransferSize, 0);
  envFile.ReadString(QStringLiteral("LA_LOG_DIR"), laLogDir, QString());
  int count = 0;
  const bool present = envFile.ReadInt(QStringLiteral("MDI Count"), count, 0) == 0;
  // Only the arrays' worth of pages is kept; a damaged count cannot reach past them.
  OpenedPageCount = qBound(0, count, kMaxPages);
  if (present && OpenedPageCount > 0) {
    for (int i = 0; i < OpenedPageCount; ++i) {
      envFile.ReadString(PageKey("MDI_SN", i), pageSerial[i], QString());
      // Ids are written unsigned; a 64-bit read keeps those above INT_MAX.
      qint64 id = 0;
      envFile.ReadInt64(PageKey("MDI_ID", i), id, 0);
      pageProtocolId[i] = static_cast<quint32>(id);
      envFile.ReadString(PageKey("MDI_FILE", i), pageFile[i], QString());
      int active = 0;
      envFile.ReadInt(PageKey("MDI_ACT", i), active, 0);
      pageActive[i] = active != 0;
    }
  }
  return true;
}

int cSysEnv::SaveSystemEnv() {
  if (!OpenFile()) return 0;
  QStringList recent;
  const bool keepRecent = ReadRecentFiles(recent);
  const QString path = envFile.path();
  envFile.Remove();
  if (envFile.Open(path) != 0) return 0;
  envFile.WriteInt(QStringLiteral("Memory Percent"), memoryPercent);
  envFile.WriteInt(QStringLiteral("Language"), language);
  envFile.WriteInt(QStringLiteral("U2TrSize"), usb2TransferSize);
  envFile.WriteInt(QStringLiteral("U3TrSize"), usb3TransferSize);
  envFile.WriteString(QStringLiteral("LA_LOG_DIR"), laLogDir);
  const int pages = qBound(0, OpenedPageCount, kMaxPages);
  if (pages != 0) {
    envFile.WriteInt(QStringLiteral("MDI Count"), pages);
    for (int i = 0; i < pages; ++i) {
      envFile.WriteString(PageKey("MDI_SN", i), pageSerial[i]);
      envFile.WriteUInt(PageKey("MDI_ID", i), pageProtocolId[i]);
      envFile.WriteString(PageKey("MDI_FILE", i), pageFile[i]);
      envFile.WriteUInt(PageKey("MDI_ACT", i), pageActive[i] ? 1u : 0u);
    }
  }
  if (keepRecent) WriteRecentFiles(recent);
  return 1;
}

bool cSysEnv::ReadRecentFiles(QStringList& list) {
  if (!OpenFile()) return false;
  int count = 0;
  envFile.ReadInt(QStringLiteral("Recent File Count"), count, 0);
  list.clear();
  const int entries = qBound(0, count, kMaxRecentFiles);
  for (int n = 1; n <= entries; ++n) {
    QString path;
    envFile.ReadString(RecentKey(n), path, QString());
    list.append(NormalizePath(path));
  }
  return count != 0;
}

bool cSysEnv::WriteRecentFiles(const QStringList& list) {
  if (!OpenFile()) return false;
  envFile.WriteInt(QStringLiteral("Recent File Count"), list.size());
  for (int i = 0; i < list.size(); ++i) envFile.WriteString(RecentKey(i + 1), list.at(i));
  return true;
}
