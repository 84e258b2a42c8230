#include "pa/capture/paFileShare.h"

#include <QFile>

#include <algorithm>

paFileShare::paFileShare(const QString& path) : paFileShareCommon(path), lock_(new std::mutex) {}

paFileShare::~paFileShare() { delete lock_; }

qint32 paFileShare::Read(char* data, qint32 max) {
  if (!data || max <= 0) return 0;
  std::lock_guard<std::mutex> lock(*lock_);
  const qint64 from = readPos_.load();
  const qint64 available = writePos_.load() - from;
  if (available <= 0 || !file_->isOpen()) return 0;
  if (!file_->seek(from)) return 0;
  const qint64 n = file_->read(data, std::min<qint64>(max, available));
  if (n <= 0) return 0;
  readPos_.store(from + n);
  return qint32(n);
}

qint32 paFileShare::Write(const char* data, qint32 len) {
  if (!data || len <= 0) return 0;
  std::lock_guard<std::mutex> lock(*lock_);
  if (!file_->isOpen()) return 0;
  const qint64 at = writePos_.load();
  if (!file_->seek(at)) return 0;
  qint64 n = file_->write(data, len);
  if (n < 0) n = 0;
  writePos_.store(at + n);
  return qint32(n);
}

qint32 paFileShare::WriteAt(qint64 pos, const char* data, qint32 len) {
  if (!data || len <= 0) return 0;
  std::lock_guard<std::mutex> lock(*lock_);
  if (!file_->isOpen() || !file_->seek(pos)) return 0;
  const qint64 n = file_->write(data, len);
  return n < 0 ? 0 : qint32(n);
}

void paFileShare::Seek(qint64 pos) {
  std::lock_guard<std::mutex> lock(*lock_);
  if (file_->isOpen()) file_->seek(pos);
}

void paFileShare::SetReadPos(qint64 pos) {
  std::lock_guard<std::mutex> lock(*lock_);
  readPos_.store(pos);
}

bool paFileShare::RenameTo(const QString& newPath) {
  std::lock_guard<std::mutex> lock(*lock_);
  file_->close();
  const bool renamed = file_->rename(newPath);
  if (renamed) path_ = newPath;
  file_->setFileName(path_);
  file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
  return renamed;
}
