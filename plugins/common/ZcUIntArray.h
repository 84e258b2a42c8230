#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A growable array of 32-bit values whose storage is shared between copies
// and copied on the first write, so that plug-ins hand tables around by
// value without copying them.
class ZcUIntArray {
 public:
  ZcUIntArray() : data_(std::make_shared<std::vector<uint32_t>>()) {}
  virtual ~ZcUIntArray() = default;
  ZcUIntArray(const ZcUIntArray&) = default;
  ZcUIntArray& operator=(const ZcUIntArray&) = default;

  size_t GetSize() const { return data_->size(); }
  uint32_t GetAt(size_t i) const { return i < data_->size() ? (*data_)[i] : 0; }
  void SetAt(size_t i, uint32_t value) {
    if (i >= data_->size()) return;
    Detach();
    (*data_)[i] = value;
  }
  size_t Add(uint32_t value) {
    Detach();
    data_->push_back(value);
    return data_->size() - 1;
  }
  void SetSize(size_t n) {
    Detach();
    data_->resize(n, 0);
  }
  void RemoveAll() {
    Detach();
    data_->clear();
  }
  const uint32_t* GetData() const { return data_->data(); }
  bool SharesStorageWith(const ZcUIntArray& other) const { return data_ == other.data_; }

 private:
  void Detach() {
    if (data_.use_count() > 1) data_ = std::make_shared<std::vector<uint32_t>>(*data_);
  }

  std::shared_ptr<std::vector<uint32_t>> data_;
};
