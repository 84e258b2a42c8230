#include "core/lists/cTempFileBuffer.h"

#include <cstring>

#include "core/WorkDirectories.h"

namespace {
constexpr int kSpare = 4096;
}

cTempFileBuffer::cTempFileBuffer(int size, const QString& fileName)
    : buffer_(qMax(size, 0) + kSpare, '\0'), capacity_(qMax(size, 0) + kSpare) {
  file_.setFileName(fileName.isEmpty() ? MakeWorkTempFileName() : fileName);
  if (file_.open(QIODevice::WriteOnly)) file_.close();
}

cTempFileBuffer::~cTempFileBuffer() {
  Unmap();
  if (file_.isOpen()) file_.close();
  QFile::remove(file_.fileName());
}

void cTempFileBuffer::Unmap() {
  if (mapping_) file_.unmap(mapping_);
  mapping_ = nullptr;
}

bool cTempFileBuffer::OpenForWriting() {
  if (file_.isOpen() && file_.openMode() == (QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
  Unmap();
  if (file_.isOpen()) file_.close();
  // Opening for writing empties the file: a new stream begins.
  written_ = 0;
  failed_ = false;
  error_.clear();
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    failed_ = true;
    error_ = file_.errorString();
    return false;
  }
  return true;
}

bool cTempFileBuffer::Flush() {
  if (!OpenForWriting()) {
    fill_ = 0;
    return false;
  }
  if (fill_ > 0) {
    const qint64 n = file_.write(buffer_.constData(), fill_);
    if (n > 0) written_ += n;
    if (n != fill_ && !failed_) {
      failed_ = true;
      error_ = file_.errorString().isEmpty() ? QStringLiteral("short write") : file_.errorString();
    }
    // The file already fails its check; keeping the bytes would only
    // stall every later write behind them.
    fill_ = 0;
  }
  return !failed_;
}

bool cTempFileBuffer::Append(const char* data, int n) {
  if (data && n == 0) return !failed_;
  if (!data && n == 0) {
    buffer_[fill_] = '\0';
    ++fill_;
    const bool ok = Flush();
    if (file_.isOpen()) file_.close();
    return ok;
  }
  if (!data || n < 0) return false;
  while (n > 0) {
    const int take = qMin(n, capacity_ - fill_);
    std::memcpy(buffer_.data() + fill_, data, size_t(take));
    fill_ += take;
    if (fill_ > capacity_ - kSpare) Flush();
    data += take;
    n -= take;
  }
  return !failed_;
}

const uchar* cTempFileBuffer::Map(bool checkWrites) {
  Unmap();
  if (file_.isOpen()) file_.close();
  if (checkWrites && failed_) return nullptr;
  if (!file_.open(QIODevice::ReadOnly)) return nullptr;
  const qint64 length = file_.size();
  mappedSize_ = 0;
  if (length <= 0 || (checkWrites && length != written_)) return nullptr;
  mapping_ = file_.map(0, length);
  if (mapping_) mappedSize_ = length;
  return mapping_;
}

const uchar* cTempFileBuffer::MapForRead(int) {
  // Bytes still staged belong to the file before anything reads it.
  if (fill_ > 0) Flush();
  return Map(true);
}

const uchar* cTempFileBuffer::MapOtherFile(int, const QString& fileName) {
  Unmap();
  if (file_.isOpen()) file_.close();
  file_.setFileName(fileName);
  return Map(false);
}

void cTempFileBuffer::Remove() {
  if (file_.isOpen()) file_.close();
  Unmap();
  QFile::remove(file_.fileName());
  fill_ = 0;
  written_ = 0;
  mappedSize_ = 0;
  failed_ = false;
  error_.clear();
}
