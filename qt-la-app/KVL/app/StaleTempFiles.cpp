#include "app/StaleTempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Every file some process holds open, as canonical paths. Linux deletes open
// files without complaint, so this is the only way to spare the temporary
// files of another instance that shares the system temporary folder.
QSet<QString> filesOpenByProcesses() {
  QSet<QString> open;
  const QDir proc("/proc");
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    pid.toLongLong(&numeric);
    if (!numeric) continue;
    const QDir fds("/proc/" + pid + "/fd");
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      const QString target = fd.symLinkTarget();
      if (!target.isEmpty()) open.insert(target);
    }
  }
  return open;
}

}  // namespace

bool RemoveStaleTempFiles() {
  const QDir temp(QDir::tempPath());
  const QStringList names =
      temp.entryList({"Telvo Sylvanter.*", "Telvo Logic Analyzer.*"},
                     QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot, QDir::NoSort);
  if (names.isEmpty()) return true;
  const QSet<QString> inUse = filesOpenByProcesses();
  bool ok = true;
  for (const QString& name : names) {
    const QString path = temp.absoluteFilePath(name);
    if (inUse.contains(QFileInfo(path).canonicalFilePath())) continue;
    if (QFile::exists(path)) ok = QFile::remove(path) && ok;
  }
  return ok;
}
