#include "la/waveform/ExportFileBuffer.h"

#include <QFileInfo>

#include <cstring>

ExportFileBuffer::ExportFileBuffer(const QString& path) : file_(path), buffer_(size_t(kCapacity)) {}

ExportFileBuffer::~ExportFileBuffer() {
  if (file_.isOpen()) file_.close();
}

// Unbuffered: this buffer already gathers the writes, and a failing write
// must show at once rather than in a later flush.
bool ExportFileBuffer::Open() {
  return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void ExportFileBuffer::Append(const char* data, int n) {
  if (n <= 0) return;
  // A single piece larger than the room left (a long Matlab row is built
  // in pieces, so this is rare) goes out in parts.
  while (n > 0) {
    if (used_ == kCapacity) Flush();
    if (failed_) return;
    const int room = kCapacity - used_;
    const int take = qMin(room, n);
    std::memcpy(buffer_.data() + used_, data, size_t(take));
    used_ += take;
    data += take;
    n -= take;
  }
}

void ExportFileBuffer::AppendChar(char c) {
  if (used_ == kCapacity) Flush();
  if (failed_) return;
  buffer_[size_t(used_++)] = c;
}

void ExportFileBuffer::FlushIfFull() {
  if (used_ > kFlushAbove) Flush();
}

void ExportFileBuffer::Flush() {
  if (used_ == 0 || failed_) {
    used_ = 0;
    return;
  }
  if (file_.write(buffer_.data(), used_) != used_) failed_ = true;
  used_ = 0;
}

bool ExportFileBuffer::Close() {
  Flush();
  if (file_.isOpen()) {
    if (!file_.flush()) failed_ = true;
    file_.close();
    if (file_.error() != QFileDevice::NoError) failed_ = true;
  }
  return !failed_;
}

void ExportFileBuffer::Discard() {
  used_ = 0;
  if (file_.isOpen()) file_.close();
  // Only a regular file is ours to delete (the path may name a device).
  if (QFileInfo(file_.fileName()).isFile()) file_.remove();
}
