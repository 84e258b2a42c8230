#include "decode/LiveBlockRing.h"

#include <QMutexLocker>

LiveBlockRing::LiveBlockRing(int slots, int slotSize)
    : slots_(qMax(3, slots)),
      slotSize_(qMax(1, slotSize)),
      buffer_(new uchar[size_t(qint64(slots_) * slotSize_)]),
      sizes_(size_t(slots_), 0) {}

bool LiveBlockRing::Push(int size) {
  QMutexLocker lock(&mutex_);
  sizes_[size_t(write_)] = qBound(0, size, slotSize_);
  const int after = next(write_);
  if (after == read_ || next(after) == read_) return false;
  write_ = after;
  return true;
}

bool LiveBlockRing::HasNewItem() const {
  QMutexLocker lock(&mutex_);
  return write_ != read_;
}

void LiveBlockRing::AdvanceRead() {
  QMutexLocker lock(&mutex_);
  if (read_ != write_) read_ = next(read_);
}
