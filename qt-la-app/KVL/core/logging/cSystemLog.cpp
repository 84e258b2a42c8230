#include "core/logging/cSystemLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

cSystemLog* SystemLogInstance = nullptr;

cSystemLog::cSystemLog(const QString& path) : enabled_(!path.isEmpty()), path_(path) {
  if (enabled_ && QFileInfo::exists(path_)) {
    QFile file(path_);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  }
}

void cSystemLog::Write(int /*level*/, const QByteArray& message, int /*line*/) const {
  if (!enabled_) return;
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz");
  // One write per line, so lines of different threads never interleave.
  file.write("[" + stamp.toUtf8() + "] " + message + "\r\n");
}

void WriteSystemLog(int level, const QByteArray& message, int line) {
  if (cSystemLog* log = SystemLogInstance) log->Write(level, message, line);
}
