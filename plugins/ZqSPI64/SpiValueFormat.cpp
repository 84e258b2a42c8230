#include "SpiValueFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

uint64_t FromGray(uint64_t value) {
  uint64_t result = 0;
  for (int k = 61; k >= 0; --k) {
    const uint64_t bit = ((value >> k) ^ (result >> (k + 1))) & 1u;
    result |= bit << k;
  }
  return result;
}

std::string Padded(std::string text, int digits) {
  if (int(text.size()) < digits) text.insert(0, size_t(digits - int(text.size())), '0');
  return text;
}

}  // namespace

int FormatValue64(uint32_t flags, uint32_t low, uint32_t high, int radix, int width, char* buffer, int size,
                  const AsciiNameTable& names) {
  uint64_t v = (uint64_t(high) << 32) | low;
  if (flags & 1u)
    v ^= v >> 1;
  else if (flags & 8u)
    v = FromGray(v);
  const uint64_t m = (width > 0 && width < 64) ? (v & ((uint64_t(1) << width) - 1)) : v;
  char text[96];
  std::string out;
  switch (radix) {
    case 0:
      std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(m));
      out = Padded(text, (width + 3) / 4);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(v));
      out = text;
      break;
    case 2:
      std::snprintf(text, sizeof text, "%llo", static_cast<unsigned long long>(m));
      out = Padded(text, (width + 2) / 3);
      break;
    case 3:
      out = BinaryText(text, 64, m);
      break;
    case 4: {
      const unsigned c = unsigned(v & 0xFF);
      if (c >= 0x80) {
        std::snprintf(text, sizeof text, "<%02Xh>", c);
        out = text;
      } else {
        out.assign(names[c], strnlen(names[c], 8));
      }
      break;
    }
    default:
      break;
  }
  if (!buffer || size <= 0) return 0;
  const int n = int(out.size()) < size - 1 ? int(out.size()) : size - 1;
  out.copy(buffer, size_t(n));
  buffer[n] = 0;
  return n;
}

int FormatSpiWord(uint32_t flags, uint64_t value, int radix, int width, char* buffer, int size,
                  const AsciiNameTable& names) {
  if (width <= 32) return FormatValueText(flags, uint32_t(value), radix, width, buffer, size, names);
  return FormatValue64(flags, uint32_t(value), uint32_t(value >> 32), radix, width, buffer, size, names);
}
