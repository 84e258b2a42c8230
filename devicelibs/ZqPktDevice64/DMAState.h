#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The device's command-slot state as its last DMA-state message reported
// it: the tag it expects next (NXT), its slot count and each slot's 2-bit
// status. state is the letter 'K', 'B', 'F' or 'E', 0 before any message.
namespace zqpkt {

struct DMAState {
  int32_t state = 0;
  uint8_t nxt = 0;
  uint8_t nak = 0;
  uint8_t size = 0;
  uint8_t slots[256] = {};

  // 2^(size mod 32), at most 256.
  static int slotCount(uint8_t size) {
    const int exponent = size % 32;
    return exponent >= 8 ? 256 : 1 << exponent;
  }
  int slotCount() const { return slotCount(size); }
  int busySlots() const;
  bool sameAs(const DMAState& other) const;
  // "STATE: K, NXT: 01, NAK: 00, Size: 04, Slots[u2]: 0,0,..." within 1024 bytes.
  std::string format() const;
};

}  // namespace zqpkt
