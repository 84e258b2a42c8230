#pragma once

#include "core/lists/zQListBase.h"

#include <algorithm>
#include <memory>
#include <vector>

// In-memory list in fixed blocks of 32,768 elements: appends never move
// stored elements, and dropping the oldest elements (a rolling capture) is
// cheap because whole blocks rotate to the back of the table for reuse.
// The block table grows as needed instead of being allocated at its largest.
// Takes no locks: the owner serialises access.
template <typename T>
class zQListRAM final : public zQListBase<T> {
 public:
  static constexpr int kBlockShift = 15;
  static constexpr qint64 kBlockSize = qint64(1) << kBlockShift;
  static constexpr qint64 kBlockMask = kBlockSize - 1;

  zQListRAM() = default;
  ~zQListRAM() override = default;

  void Clear() override {
    blocks_.clear();
    blocks_.shrink_to_fit();
    blocksInUse_ = 0;
    this->count_ = 0;
    firstOffset_ = 0;
    removedTotal_ = 0;
  }

  void Reserve(qint64 n) override {
    if (this->count_ >= n) return;
    const qint64 needed = (firstOffset_ + n + kBlockSize - 1) >> kBlockShift;
    for (qint64 b = blocksInUse_; b < needed; ++b) EnsureBlock(b);
    if (needed > blocksInUse_) blocksInUse_ = needed;
  }

  qint64 size() const override { return this->count_; }
  qint64 count() const override { return this->count_; }
  bool isEmpty() const override { return this->count_ == 0; }

  void append(const T& value) override {
    const qint64 s = firstOffset_ + this->count_;
    WritableBlock(s >> kBlockShift)[s & kBlockMask] = value;
    ++this->count_;
  }

  void appendN(const T* values, int n) override {
    while (n > 0) {
      const qint64 s = firstOffset_ + this->count_;
      const qint64 row = s & kBlockMask;
      const int chunk = int(std::min<qint64>(n, kBlockSize - row));
      std::copy(values, values + chunk, WritableBlock(s >> kBlockShift) + row);
      values += chunk;
      n -= chunk;
      this->count_ += chunk;
    }
  }

  T* at(qint64 i) override {
    const qint64 s = firstOffset_ + i;
    return blocks_[size_t(s >> kBlockShift)].get() + (s & kBlockMask);
  }
  const T* at(qint64 i) const {
    const qint64 s = firstOffset_ + i;
    return blocks_[size_t(s >> kBlockShift)].get() + (s & kBlockMask);
  }
  T constAt(qint64 i) override { return *static_cast<const zQListRAM*>(this)->at(i); }

  void RemoveFirst(int n) override {
    if (n <= 0) return;
    if (n >= this->count_) {
      removedTotal_ += this->count_;
      firstOffset_ = 0;
      this->count_ = 0;
      return;
    }
    firstOffset_ += n;
    removedTotal_ += n;
    this->count_ -= n;
    if (firstOffset_ >= kBlockSize) {
      const qint64 k = firstOffset_ >> kBlockShift;
      std::rotate(blocks_.begin(), blocks_.begin() + k, blocks_.begin() + blocksInUse_);
      blocksInUse_ -= k;
      firstOffset_ -= k << kBlockShift;
    }
  }

  qint64 blocksInUse() const { return blocksInUse_; }
  qint64 removedTotal() const { return removedTotal_; }

 private:
  void EnsureBlock(qint64 b) {
    if (b >= qint64(blocks_.size())) blocks_.resize(size_t(b + 1));
    if (!blocks_[size_t(b)]) blocks_[size_t(b)].reset(new T[kBlockSize]);
  }

  // Block b, allocated (or a block left behind by RemoveFirst reused) when
  // the list grows into it.
  T* WritableBlock(qint64 b) {
    if (b >= blocksInUse_) {
      EnsureBlock(b);
      blocksInUse_ = b + 1;
    }
    return blocks_[size_t(b)].get();
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  qint64 blocksInUse_ = 0;
  qint64 firstOffset_ = 0;
  qint64 removedTotal_ = 0;
};
