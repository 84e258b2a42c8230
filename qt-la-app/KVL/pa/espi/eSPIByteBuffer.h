#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of one eSPI phase as they are collected for its CRC or for a
// detail decoder. It starts with room for 128 bytes and grows by 128, so a
// long flash or OOB payload never costs a reallocation per byte.
class eSPIByteBuffer {
 public:
  static constexpr size_t kStep = 128;

  eSPIByteBuffer() { bytes_.reserve(kStep); }

  void Append(uint8_t byte) {
    if (bytes_.size() == bytes_.capacity()) bytes_.reserve(bytes_.capacity() + kStep);
    bytes_.push_back(byte);
  }
  void Clear() { bytes_.clear(); }
  size_t Size() const { return bytes_.size(); }
  size_t Capacity() const { return bytes_.capacity(); }
  bool Empty() const { return bytes_.empty(); }
  uint8_t At(size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }
  const uint8_t* Data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
};
