#pragma once

#include <cstddef>
#include <cstdint>

namespace zqparams {

// Bytes 16 to 47 of every command block: the part the family controller
// owns. The parameter blocks begin with the same layout, so a settings block
// is the parameter block with its header filled in.
struct CommandHeader {
  static constexpr std::size_t kMagic = 16;        // u32
  static constexpr std::size_t kType = 20;         // u8
  static constexpr std::size_t kFlagWord = 21;     // u16, type-specific
  static constexpr std::size_t kAuxA = 24;         // u32 A0, A1
  static constexpr std::size_t kAuxB = 32;         // u32 B0, B1
  static constexpr std::size_t kDividerLow = 40;   // u32, divider bits 0..31
  static constexpr std::size_t kDividerHigh = 44;  // u16, divider bits 32..47
  static constexpr std::size_t kModeFlags = 46;    // u8
  static constexpr std::size_t kOptionFlags = 47;  // u8
  static constexpr std::size_t kEnd = 48;

  static constexpr uint32_t kBlockMagic = 0x17629496u;
  static constexpr uint32_t kXwtType14Magic = 0xE89D6B69u;

  // Option-flag bits the controllers own.
  static constexpr int kAutoRefBit = 4;
  static constexpr int kOptionBit = 5;

  // The device counts its 200 MHz reference clock down by the divider plus
  // two; anything faster than the reference has no divider (all ones).
  static int64_t SampleClockDivider(int64_t rateHz) {
    if (rateHz > 200000000) return -1;
    return 200000000 / rateHz - 2;
  }
};

}  // namespace zqparams
