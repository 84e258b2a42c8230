#include "device/capture/LiveBlockRing.h"

LiveBlockRing::LiveBlockRing(int blockCount, int blockBytes)
    : blockCount_(qMax(3, blockCount)), blockBytes_(qMax(1, blockBytes)) {
  blocks_.reserve(size_t(blockCount_));
  for (int i = 0; i < blockCount_; ++i) blocks_.emplace_back(new uchar[size_t(blockBytes_)]);
  sizes_.assign(size_t(blockCount_), 0);
}

uchar* LiveBlockRing::GetWriteBuffer() {
  std::lock_guard<std::mutex> locker(mutex_);
  return blocks_[size_t(write_)].get();
}

bool LiveBlockRing::Push(int bytes) {
  std::lock_guard<std::mutex> locker(mutex_);
  const int next = (write_ + 1) % blockCount_;
  const int after = (next + 1) % blockCount_;
  if (next == read_ || after == read_) return false;
  sizes_[size_t(write_)] = qBound(0, bytes, blockBytes_);
  write_ = next;
  return true;
}

bool LiveBlockRing::HasNewItem() const {
  std::lock_guard<std::mutex> locker(mutex_);
  return write_ != read_;
}

uchar* LiveBlockRing::GetReadBuffer() {
  std::lock_guard<std::mutex> locker(mutex_);
  return blocks_[size_t(read_)].get();
}

int LiveBlockRing::GetReadSize() const {
  std::lock_guard<std::mutex> locker(mutex_);
  return sizes_[size_t(read_)];
}

void LiveBlockRing::Pop() {
  std::lock_guard<std::mutex> locker(mutex_);
  if (read_ != write_) read_ = (read_ + 1) % blockCount_;
}

int LiveBlockRing::Waiting() const {
  std::lock_guard<std::mutex> locker(mutex_);
  return (write_ - read_ + blockCount_) % blockCount_;
}
