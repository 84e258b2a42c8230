#include "core/WorkDirectories.h"

#include <zqplatform/ProcessLiveness.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>

#include "core/EnvSettingTable.h"
#include "core/EnvSettings.h"
#include "core/PathUtil.h"
#include "core/ProgramConfig.h"

namespace {

// Where no document folder exists, temporary files still need a home.
QString fallbackRoot() { return QDir::tempPath() + "/Telvo/QRX/"; }

QString withTrailingSlash(const QString& path) {
  return NormalizePath(path.endsWith('/') || path.endsWith('\\') ? path : path + '/');
}

qint64 ownProcessId() {
  static const qint64 pid = QCoreApplication::applicationPid();
  return pid;
}

}  // namespace

QString DefaultWorkingDirectory() {
  const QString folder = GetDocumentFolder();
  if (folder.isEmpty()) return QString();
  return withTrailingSlash(folder + "/Telvo/QRX");
}

QString GetWorkingDirectory() {
  QString folder = GetEnvSetting(EnvWorkingDirectory).toString();
  if (folder.isEmpty() || folder == "false") folder = DefaultWorkingDirectory();
  if (folder.isEmpty()) folder = fallbackRoot();
  folder = withTrailingSlash(folder);
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
  return folder;
}

QString GetWorkTempDirectory() {
  const QString temp = GetWorkingDirectory() + "Temp/";
  const QString own = temp + QString::number(ownProcessId()) + '/';
  if (!QFileInfo(own).isDir()) QDir().mkpath(own);
  return own;
}

QString MakeWorkTempFileName() {
  static std::atomic<quint64> counter{0};
  const quint64 number = counter.fetch_add(1);
  return GetWorkTempDirectory() + QString("Zq%1%2.tmp").arg(ownProcessId()).arg(number);
}

bool CleanWorkTempDirectory() {
  const QString temp = GetWorkingDirectory() + "Temp/";
  if (!QFileInfo(temp).isDir()) return QDir().mkpath(temp);
  bool ok = true;
  const QString ownName = QString::number(ownProcessId());
  QDir dir(temp);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    bool isNumber = false;
    const qint64 owner = entry.fileName().toLongLong(&isNumber);
    if (entry.isDir() && !entry.isSymLink() && isNumber) {
      if (entry.fileName() == ownName)
        ok = ClearDirectory(entry.absoluteFilePath()) && ok;
      else if (!zqplatform::isProcessAlive(owner))
        ok = QDir(entry.absoluteFilePath()).removeRecursively() && ok;
    } else if (entry.isDir() && !entry.isSymLink()) {
      ok = QDir(entry.absoluteFilePath()).removeRecursively() && ok;
    } else {
      ok = QFile::remove(entry.absoluteFilePath()) && ok;
    }
  }
  return ok;
}
