#include "decode/DecodeResultCopy.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<qint64> MemoryOverride{-1};
}  // namespace

qint64 DecodeResultCopy::AvailableMemory() {
  const qint64 forced = MemoryOverride.load();
  if (forced >= 0) return forced;
  return qint64(sysconf(_SC_AVPHYS_PAGES)) * qint64(sysconf(_SC_PAGESIZE));
}

void DecodeResultCopy::SetAvailableMemoryOverride(qint64 bytes) { MemoryOverride = bytes; }

const void* DecodeResultCopy::Copy(const void* source, qint64 bytes) {
  Release();
  if (!source || bytes <= 0) return nullptr;
  if (bytes < AvailableMemory()) {
    memory_.reset(new (std::nothrow) char[size_t(bytes)]);
    if (memory_) {
      std::memcpy(memory_.get(), source, size_t(bytes));
      return memory_.get();
    }
  }
  if (fileName_.isEmpty()) return nullptr;
  file_.setFileName(fileName_);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
  const bool written = file_.write(static_cast<const char*>(source), bytes) == bytes;
  file_.close();
  if (!written || !file_.open(QIODevice::ReadOnly)) return nullptr;
  view_ = file_.map(0, bytes);
  return view_;
}

void DecodeResultCopy::Release() {
  memory_.reset();
  if (view_) file_.unmap(view_);
  view_ = nullptr;
  file_.close();
  if (!fileName_.isEmpty()) {
    QFile empty(fileName_);
    if (empty.exists() && empty.open(QIODevice::WriteOnly | QIODevice::Truncate)) empty.close();
  }
}
