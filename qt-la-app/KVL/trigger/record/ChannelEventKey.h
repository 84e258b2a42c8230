#pragma once
// One channel event of a slot (pod of 32 channels): a pattern comparison or
// a set of edges. Two conditions needing equal keys share one comparator.
#include <cstdint>

struct ChannelEventKey {
  uint16_t slot = 0;   // pod A..D = 0..3
  uint16_t flags = 0;  // pattern compare: bit 0 negated ("!=", "<"), bit 1 magnitude (">", "<")
  uint32_t maskA = 0;  // pattern bits that are 1
  uint32_t maskB = 0;  // pattern bits that are not X
  uint32_t rising = 0;
  uint32_t falling = 0;

  bool operator==(const ChannelEventKey& o) const {
    return slot == o.slot && flags == o.flags && maskA == o.maskA && maskB == o.maskB && rising == o.rising &&
           falling == o.falling;
  }
};
