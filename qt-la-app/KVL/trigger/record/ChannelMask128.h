#pragma once
// A set of logic-analyzer channels 0..127 as two 64-bit words, low word
// first: the value and enable masks that the timeout and width pages build
// from a label's channels.
#include <cstdint>

struct ChannelMask128 {
  uint64_t word[2] = {0, 0};

  bool bit(int channel) const {
    return channel >= 0 && channel < 128 && ((word[channel / 64] >> (channel % 64)) & 1u) != 0;
  }
  void set(int channel, bool on) {
    if (channel < 0 || channel >= 128) return;
    const uint64_t b = uint64_t(1) << (channel % 64);
    if (on)
      word[channel / 64] |= b;
    else
      word[channel / 64] &= ~b;
  }
  bool empty() const { return word[0] == 0 && word[1] == 0; }
};
