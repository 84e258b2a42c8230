#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of a simulated LA stream, computable at any offset: the
// simulator generates the stream on the fly and a reader checks what it got
// without either keeping the whole stream. Byte i is byte (i mod 8) of a
// 64-bit mix of the seed and i / 8.
namespace simanalyzer {

class LaStreamPattern {
 public:
  static void fill(uint32_t seed, uint64_t offset, uint8_t* out, size_t length);
};

}  // namespace simanalyzer
