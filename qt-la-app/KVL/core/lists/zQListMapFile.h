#pragma once

#include "core/lists/zQListBase.h"
#include "core/lists/zQListFileWriter.h"

#include <algorithm>
#include <type_traits>

// List written once to a temporary file and then mapped for reading, so a
// capture larger than memory can still be browsed. Appends go through the
// writer's 64 KiB buffer; Map finishes the file and maps all of it (or the
// first half or quarter with divisor 2 or 4). Elements are read only after
// a successful Map. Takes no locks: the owner serialises access.
template <typename T>
class zQListMapFile final : public zQListBase<T> {
  static_assert(std::is_trivially_copyable<T>::value, "mapped elements are raw bytes");

 public:
  // fileName: the temporary file; empty takes a fresh work temporary name.
  explicit zQListMapFile(const QString& fileName = QString()) : writer_(fileName) {}
  ~zQListMapFile() override = default;

  void Clear() override {
    mapped_ = nullptr;
    this->count_ = 0;
    divisor_ = 1;
    writer_.Discard();
  }

  void Reserve(qint64 n) override {
    if (n > this->count_) Map(1);
  }

  qint64 size() const override { return this->count_ / divisor_; }
  qint64 count() const override { return size(); }
  bool isEmpty() const override { return size() == 0; }

  void append(const T& value) override {
    mapped_ = nullptr;
    writer_.Write(&value, sizeof(T));
    ++this->count_;
  }

  void appendN(const T* values, int n) override {
    if (n <= 0) return;
    mapped_ = nullptr;
    writer_.Write(values, qint64(n) * qint64(sizeof(T)));
    this->count_ += n;
  }

  T* at(qint64 i) override { return const_cast<T*>(mapped_) + i; }
  const T* at(qint64 i) const { return mapped_ + i; }
  T constAt(qint64 i) override { return mapped_[i]; }

  // d = 0 counts as 1. Fails when the file cannot be opened or mapped, or
  // when not every appended byte reached the file (disk full).
  bool Map(int divisor) override {
    const int d = std::max(divisor, 1);
    if (mapped_ && d == divisor_) return true;
    mapped_ = nullptr;
    const qint64 bytes = this->count_ * qint64(sizeof(T));
    const uchar* p = writer_.MapBytes((bytes + 1) / d);
    if (!p) return false;
    divisor_ = d;
    mapped_ = reinterpret_cast<const T*>(p);
    return true;
  }

  bool isMapped() const { return mapped_ != nullptr; }
  QString fileName() const { return writer_.fileName(); }

 private:
  zQListFileWriter writer_;
  const T* mapped_ = nullptr;
  int divisor_ = 1;
};
