#include "decode/LiveReportStore.h"

#include <QMutexLocker>
#include <QWriteLocker>
#include <cstring>
#include <new>

void LiveReportStore::Clear() {
  QWriteLocker write(&lock_);
  QMutexLocker lock(&mutex_);
  header_.clear();
  blocks_.clear();
  rows_.clear();
  dropped_ = 0;
  total_ = 0;
}

void LiveReportStore::SetHeader(const char* text, int length) {
  QMutexLocker lock(&mutex_);
  header_ = QByteArray(text, qMax(0, length));
}

bool LiveReportStore::AppendRow(qint64 position, const char* text, int length) {
  if (!text || length <= 0) return true;
  if (length > blockSize_) return false;
  // The text is copied outside the mutex: only this thread appends, and the
  // space beyond the used end is read by no one.
  Block* current = blocks_.empty() ? nullptr : &blocks_.back();
  bool fresh = false;
  if (!current || current->capacity - current->used < length) {
    Block block;
    block.bytes.reset(new (std::nothrow) char[size_t(blockSize_)]);
    if (!block.bytes) return false;
    block.capacity = blockSize_;
    block.serial = nextSerial_++;
    QMutexLocker lock(&mutex_);
    blocks_.push_back(std::move(block));
    current = &blocks_.back();
    fresh = true;
  }
  Q_UNUSED(fresh);
  char* at = current->bytes.get() + current->used;
  std::memcpy(at, text, size_t(length));
  QMutexLocker lock(&mutex_);
  rows_.push_back({position, at, qint32(length), current->serial});
  current->used += length;
  ++current->rows;
  total_ += length;
  return true;
}

qint64 LiveReportStore::DropRowsBefore(qint64 position) {
  QWriteLocker write(&lock_);
  QMutexLocker lock(&mutex_);
  qint64 n = 0;
  while (!rows_.empty() && rows_.front().position < position) {
    const qint32 serial = rows_.front().block;
    rows_.pop_front();
    ++n;
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
      if (it->serial != serial) continue;
      // The current block stays while rows may still be appended to it.
      if (--it->rows == 0 && std::next(it) != blocks_.end()) blocks_.erase(it);
      break;
    }
  }
  dropped_ += n;
  return n;
}
