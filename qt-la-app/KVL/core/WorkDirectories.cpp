#include "core/WorkDirectories.h"

#include <zqplatform/ProcessLiveness.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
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

// Files this process holds open: a file deleted under an open handle on
// Linux lives on only until that handle closes, and this instance may still
// reopen its older temporary files by name.
QSet<QString> filesOpenHere() {
  QSet<QString> open;
  const QDir fds("/proc/self/fd");
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    const QString target = fd.symLinkTarget();
    if (!target.isEmpty()) open.insert(QFileInfo(target).canonicalFilePath());
  }
  return open;
}

bool clearUnusedFiles(const QString& folder, const QSet<QString>& open) {
  bool ok = true;
  const QDir dir(folder);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (entry.isDir() && !entry.isSymLink()) {
      ok = clearUnusedFiles(entry.absoluteFilePath(), open) && ok;
      QDir().rmdir(entry.absoluteFilePath());  // stays while it holds an open file
    } else if (!open.contains(entry.canonicalFilePath()) || entry.isSymLink()) {
      ok = QFile::remove(entry.absoluteFilePath()) && ok;
    }
  }
  return ok;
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

bool ClearPreviousWorkTempDirectory(const QString& previousWorkDirectory) {
  if (previousWorkDirectory.isEmpty()) return true;
  const QString temp = withTrailingSlash(previousWorkDirectory) + "Temp/";
  if (!QFileInfo(temp).isDir()) return true;
  const QSet<QString> open = filesOpenHere();
  const QString ownName = QString::number(ownProcessId());
  bool ok = true;
  const QDir dir(temp);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    bool isNumber = false;
    const qint64 owner = entry.fileName().toLongLong(&isNumber);
    if (entry.isDir() && !entry.isSymLink()) {
      if (entry.fileName() == ownName)
        ok = clearUnusedFiles(entry.absoluteFilePath(), open) && ok;
      else if (!isNumber || !zqplatform::isProcessAlive(owner))
        ok = QDir(entry.absoluteFilePath()).removeRecursively() && ok;
    } else {
      ok = QFile::remove(entry.absoluteFilePath()) && ok;
    }
  }
  return ok;
}
