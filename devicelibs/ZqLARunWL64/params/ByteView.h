#pragma once

#include <cstddef>
#include <cstdint>

#include "params/LittleEndianAccess.h"

namespace zqparams {

// Little-endian access to a buffer the caller owns (a command block being
// filled, a trigger image). Size() is what the caller said the buffer holds;
// users check it before touching an offset.
class ByteView : public LittleEndianAccess<ByteView> {
 public:
  ByteView(uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  uint8_t* data_;
  std::size_t size_;
};

}  // namespace zqparams
