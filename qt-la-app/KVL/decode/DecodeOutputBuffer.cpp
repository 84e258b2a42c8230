#include "decode/DecodeOutputBuffer.h"

DecodeOutputBuffer::DecodeOutputBuffer(int bufferSize) : bufferSize_(bufferSize) {
  pending_.reserve(bufferSize + 4096);
}

void DecodeOutputBuffer::Append(const void* data, qint64 n) {
  if (!data || n <= 0) {
    if (data || n != 0) return;
    pending_.append('\0');
    Flush();
    file_.close();
    return;
  }
  pending_.append(static_cast<const char*>(data), int(n));
  if (pending_.size() > bufferSize_) Flush();
}

void DecodeOutputBuffer::Flush() {
  if (pending_.isEmpty() || fileName_.isEmpty()) return;
  if (!file_.isOpen()) {
    file_.setFileName(fileName_);
    if (!file_.open(started_ ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate))) {
      failed_ = true;
      pending_.clear();
      return;
    }
    started_ = true;
  }
  if (file_.write(pending_) != pending_.size()) failed_ = true;
  pending_.clear();
}

const char* DecodeOutputBuffer::MapForRead(qint64* length) {
  // Texts handed out earlier point into the view: keep it.
  if (view_) {
    *length = viewLength_;
    return reinterpret_cast<const char*>(view_);
  }
  *length = 0;
  Flush();
  file_.close();
  if (fileName_.isEmpty()) return nullptr;
  file_.setFileName(fileName_);
  if (!file_.open(QIODevice::ReadOnly) || file_.size() == 0) return nullptr;
  view_ = file_.map(0, file_.size());
  if (!view_) return nullptr;
  qint64 n = file_.size();
  if (view_[n - 1] == 0) --n;
  viewLength_ = n;
  *length = n;
  return reinterpret_cast<const char*>(view_);
}

void DecodeOutputBuffer::Remove() {
  if (view_) file_.unmap(view_);
  view_ = nullptr;
  viewLength_ = 0;
  file_.close();
  pending_.clear();
  started_ = false;
  failed_ = false;
  if (!fileName_.isEmpty()) QFile::remove(fileName_);
}
