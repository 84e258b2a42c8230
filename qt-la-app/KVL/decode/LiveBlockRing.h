#pragma once

#include <QMutex>
#include <QtGlobal>
#include <memory>
#include <vector>

// The blocks of a live capture between the device reader and the converter:
// a ring of fixed-size slots with a size word each. The reader fills the
// write slot and pushes it; the converter reads the read slot and advances.
// Two slots always stay free, so a ring of n slots holds at most n - 2
// unread blocks and the reader never writes the slot being converted.
class LiveBlockRing {
 public:
  LiveBlockRing(int slots, int slotSize);

  uchar* WriteSlot() { return slot(write_); }
  // Stores the size of the write slot and moves on; false while full.
  bool Push(int size);
  bool HasNewItem() const;
  const uchar* ReadSlot() const { return const_cast<LiveBlockRing*>(this)->slot(read_); }
  int ReadSize() const { return sizes_[size_t(read_)]; }
  void AdvanceRead();
  int SlotSize() const { return slotSize_; }

 private:
  uchar* slot(int i) { return buffer_.get() + qint64(i) * slotSize_; }
  int next(int i) const { return i + 1 == slots_ ? 0 : i + 1; }

  const int slots_;
  const int slotSize_;
  std::unique_ptr<uchar[]> buffer_;
  std::vector<int> sizes_;
  int write_ = 0;
  int read_ = 0;
  mutable QMutex mutex_;
};
