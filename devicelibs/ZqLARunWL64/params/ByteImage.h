#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "params/LittleEndianAccess.h"

namespace zqparams {

// A fixed-size byte image as the device receives it: N bytes and nothing
// else (the accessors add no state), so sizeof equals N and an image can be
// copied to and from a transfer buffer as it stands.
template <std::size_t N>
struct ByteImage : LittleEndianAccess<ByteImage<N>> {
  static constexpr std::size_t kSize = N;
  uint8_t bytes[N];

  void Clear() { std::memset(bytes, 0, N); }
  uint8_t* Data() { return bytes; }
  const uint8_t* Data() const { return bytes; }
};
static_assert(std::is_trivially_copyable<ByteImage<3>>::value && sizeof(ByteImage<3>) == 3,
              "a byte image is its bytes and nothing else");

}  // namespace zqparams
