#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// In-memory list in blocks of 32768 elements with the operations of the
// program's list containers that the waveform store uses. It stands in for
// those containers until they are available to this library, and goes then.
template <typename T>
class WfmStandInList {
 public:
  static constexpr qint64 kBlockSize = 32768;

  void Clear() {
    blocks_.clear();
    count_ = 0;
    head_ = 0;
  }
  qint64 count() const { return count_; }
  qint64 size() const { return count_; }
  void append(const T& value) {
    const qint64 s = head_ + count_;
    Block(s / kBlockSize)[s % kBlockSize] = value;
    ++count_;
  }
  void appendN(const T* values, int n) {
    for (int k = 0; k < n; ++k) append(values[k]);
  }
  T* at(qint64 i) {
    const qint64 s = head_ + i;
    return blocks_[size_t(s / kBlockSize)].get() + s % kBlockSize;
  }
  const T* at(qint64 i) const {
    const qint64 s = head_ + i;
    return blocks_[size_t(s / kBlockSize)].get() + s % kBlockSize;
  }
  bool Map(int divisor) {
    Q_UNUSED(divisor);
    return true;
  }
  void RemoveFirst(int n) {
    if (n <= 0) return;
    if (n >= count_) {
      Clear();
      return;
    }
    head_ += n;
    count_ -= n;
  }

 private:
  T* Block(qint64 b) {
    while (qint64(blocks_.size()) <= b) blocks_.emplace_back(new T[kBlockSize]);
    return blocks_[size_t(b)].get();
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  qint64 count_ = 0;
  qint64 head_ = 0;
};
