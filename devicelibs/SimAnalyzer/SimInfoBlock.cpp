#include "SimInfoBlock.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace simanalyzer {
namespace {

using zqplatform::put16;
using zqplatform::put32;

void fillCopy(uint8_t* record, const SimInfoContent& c) {
  std::memset(record, 0, 32);
  put16(record, 0x1120);
  put32(record + 4, c.testWordA);
  put32(record + 8, c.testWordB);
  put32(record + 12, static_cast<uint32_t>(c.modelCode));
  std::memcpy(record + 16, c.identity.c_str(), std::min<size_t>(16, c.identity.size()));
  uint32_t sum = 0;
  for (int i = 0; i < 16; ++i) sum += static_cast<uint32_t>(record[2 * i] | record[2 * i + 1] << 8);
  put16(record + 2, static_cast<uint16_t>(0x55AA - sum));
}

}  // namespace

const uint8_t* SimInfoBlock::scrambleKey() {
  static const char key[22] = "ZqLogicInfoBlockKey21";
  return reinterpret_cast<const uint8_t*>(key);
}

std::vector<uint8_t> SimInfoBlock::build(const SimInfoContent& c) {
  std::vector<uint8_t> block(256, 0);
  uint8_t* b = block.data();
  put32(b, 0x8A9F13EB);
  put32(b + 8, c.testWordA);
  put32(b + 12, c.testWordB);
  std::memcpy(b + 16, c.testCodeRest, 8);
  put32(b + 24, static_cast<uint32_t>(c.modelCode));
  std::memcpy(b + 28, c.identity.c_str(), std::min<size_t>(31, c.identity.size()));
  for (int i = 0; i < 64; ++i) b[60 + i] = static_cast<uint8_t>(0xA0 + i);
  fillCopy(b + 124, c);
  fillCopy(b + 156, c);
  if (c.scrambled) {
    put32(b + 4, 0x9694);
    const uint8_t* key = scrambleKey();
    uint8_t previous = 0;
    for (int i = 0; i < 180; ++i) {
      const uint8_t cipher = static_cast<uint8_t>(previous ^ key[(2 * i) % 22] ^ b[8 + i]);
      b[8 + i] = cipher;
      previous = cipher;
    }
  }
  return block;
}

}  // namespace simanalyzer
