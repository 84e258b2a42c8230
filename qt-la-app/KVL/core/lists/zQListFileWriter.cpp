#include "core/lists/zQListFileWriter.h"

#include "core/WorkDirectories.h"

zQListFileWriter::zQListFileWriter(const QString& fileName)
    : file_(fileName.isEmpty() ? MakeWorkTempFileName() : fileName) {
  buffer_.reserve(kFlushThreshold + 4096);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) failed_ = true;
}

zQListFileWriter::~zQListFileWriter() {
  Unmap();
  file_.close();
  if (!file_.fileName().isEmpty()) QFile::remove(file_.fileName());
}

bool zQListFileWriter::EnsureOpenForWriting() {
  if (file_.isOpen() && (file_.openMode() & QIODevice::WriteOnly)) return true;
  Unmap();
  file_.close();
  // Appends after a finish continue the data: the trailing zero byte goes
  // and the file grows from where the elements end.
  if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file_.resize(committed_) ||
      !file_.seek(committed_)) {
    failed_ = true;
    return false;
  }
  finished_ = false;
  return true;
}

void zQListFileWriter::WritePending() {
  if (buffer_.isEmpty()) return;
  if (!EnsureOpenForWriting()) {
    buffer_.clear();
    return;
  }
  const char* p = buffer_.constData();
  qint64 left = buffer_.size();
  committed_ += left;
  while (left > 0) {
    const qint64 n = file_.write(p, left);
    if (n <= 0) {
      failed_ = true;  // disk full or I/O error: the file must not be mapped
      break;
    }
    p += n;
    left -= n;
  }
  buffer_.clear();
}

void zQListFileWriter::Write(const void* data, qint64 length) {
  const char* p = static_cast<const char*>(data);
  written_ += length;
  while (length > 0) {
    const qint64 room = qint64(kFlushThreshold) + 4096 - buffer_.size();
    const qint64 chunk = std::min(room, length);
    buffer_.append(p, int(chunk));
    p += chunk;
    length -= chunk;
    if (buffer_.size() > kFlushThreshold) WritePending();
  }
}

void zQListFileWriter::Finish() {
  if (finished_) return;
  buffer_.append('\0');
  WritePending();
  committed_ -= 1;  // the trailing byte is not data
  if (file_.isOpen() && !file_.flush()) failed_ = true;
  file_.close();
  finished_ = true;
}

const uchar* zQListFileWriter::MapBytes(qint64 length) {
  Finish();
  Unmap();
  file_.close();
  if (failed_) return nullptr;
  if (!file_.open(QIODevice::ReadOnly)) return nullptr;
  // Only what was written and checked is mapped: the file must hold every
  // byte (the trailing zero included) before any page of it is touched.
  if (file_.size() != written_ + 1 || length > file_.size()) return nullptr;
  mapped_ = file_.map(0, std::max<qint64>(length, 1));
  return mapped_;
}

void zQListFileWriter::Unmap() {
  if (mapped_) {
    file_.unmap(mapped_);
    mapped_ = nullptr;
  }
}

void zQListFileWriter::Discard() {
  buffer_.clear();
  Unmap();
  file_.close();
  QFile::remove(file_.fileName());
  written_ = 0;
  committed_ = 0;
  finished_ = false;
  failed_ = false;
}
