#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stand-in start-up firmware of the analyzers' USB controller. The real
// images are the hardware maker's; ours carry, in their first section, a
// header the simulated boot loader checks before it starts "the firmware":
//   0  char[8] "ZQBOOT01"
//   8  u32     image kind (1 logic analyzer ... 6 packet analyzer)
//   12 u32     platform variant (0 or 1)
//   16 u32     body length
//   20 u32     CRC-32 (zlib) of the body
//   24 body
namespace simanalyzer {

class SimBootImage {
 public:
  static constexpr size_t kHeaderSize = 24;

  // Checks what the boot loader holds in RAM at the entry address.
  static bool check(const std::vector<uint8_t>& memoryAtEntry, int expectedKind, std::string* why);
};

}  // namespace simanalyzer
