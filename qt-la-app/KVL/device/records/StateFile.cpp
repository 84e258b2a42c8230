#include "device/records/StateFile.h"

#include "core/WorkDirectories.h"

#include <QDateTime>
#include <QDir>

QString StateFile::FileName() {
  return QStringLiteral("State_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".bin");
}

bool StateFile::Open(const QString& workingDirectory) {
  Close();
  ok_ = true;
  file_.setFileName(
      QDir(workingDirectory.isEmpty() ? GetWorkingDirectory() : workingDirectory).filePath(FileName()));
  return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void StateFile::Write(const uchar* bytes, qint64 n) {
  if (!file_.isOpen() || n <= 0) return;
  if (file_.write(reinterpret_cast<const char*>(bytes), n) != n) ok_ = false;
}

void StateFile::Close() {
  if (file_.isOpen()) file_.close();
}
