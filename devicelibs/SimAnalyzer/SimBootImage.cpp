#include "SimBootImage.h"

#include <zlib.h>

#include <cstring>

namespace simanalyzer {

bool SimBootImage::check(const std::vector<uint8_t>& m, int expectedKind, std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  auto get32 = [&m](size_t at) {
    return static_cast<uint32_t>(m[at]) | static_cast<uint32_t>(m[at + 1]) << 8 |
           static_cast<uint32_t>(m[at + 2]) << 16 | static_cast<uint32_t>(m[at + 3]) << 24;
  };
  if (m.size() < kHeaderSize || std::memcmp(m.data(), "ZQBOOT01", 8) != 0)
    return fail("no start-up firmware at the entry address");
  const uint32_t kind = get32(8);
  const uint32_t length = get32(16);
  if (static_cast<int>(kind) != expectedKind)
    return fail("start-up firmware of kind " + std::to_string(kind) + ", expected " +
                std::to_string(expectedKind));
  if (length > m.size() - kHeaderSize) return fail("start-up firmware incomplete");
  if (static_cast<uint32_t>(crc32(0, m.data() + kHeaderSize, length)) != get32(20))
    return fail("start-up firmware checksum mismatch");
  return true;
}

}  // namespace simanalyzer
