#include "LaStreamPattern.h"

#include <cstring>

namespace simanalyzer {
namespace {

inline uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

inline void wordBytes(uint64_t word, uint8_t bytes[8]) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace

void LaStreamPattern::fill(uint32_t seed, uint64_t offset, uint8_t* out, size_t length) {
  const uint64_t key = static_cast<uint64_t>(seed) << 40;
  uint8_t bytes[8];
  while (length > 0 && offset % 8 != 0) {
    wordBytes(mix(key ^ (offset / 8)), bytes);
    *out++ = bytes[offset % 8];
    ++offset;
    --length;
  }
  while (length >= 8) {
    wordBytes(mix(key ^ (offset / 8)), bytes);
    std::memcpy(out, bytes, 8);
    out += 8;
    offset += 8;
    length -= 8;
  }
  if (length > 0) {
    wordBytes(mix(key ^ (offset / 8)), bytes);
    std::memcpy(out, bytes, length);
  }
}

}  // namespace simanalyzer
