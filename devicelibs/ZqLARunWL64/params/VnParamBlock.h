#pragma once

#include <cstddef>

#include "params/ByteImage.h"

namespace zqparams {

// Parameter block of the Vn analyzers, also used by the mixed-signal and
// packet analyzers: 172 bytes, sent as the body of a settings block.
using VnParamBlock = ByteImage<172>;
static_assert(sizeof(VnParamBlock) == 172, "Vn parameter block is a 172-byte device image");

struct VnBlock {
  static constexpr std::size_t kChannelMask = 48;   // u32, channels 0..31
  static constexpr std::size_t kTrigDelay = 52;     // i32, -1 for none
  static constexpr std::size_t kClockWord = 56;     // u32: two 6-bit deskew fields, bits 12..17 tuning
  static constexpr std::size_t kPatternStart = 60;  // 60..87 cleared together
  static constexpr std::size_t kDeskewTable = 64;   // 32 six-bit fields
  static constexpr std::size_t kDeskewTableSize = 24;
  static constexpr std::size_t kGlitchTable = 88;  // nibble per channel
  static constexpr std::size_t kGlitchTableSize = 20;
  static constexpr std::size_t kTrigOutWord = 108;     // u32: DDR count, bit 30 Schmitt, bit 31 DDR flag
  static constexpr std::size_t kPassCount = 112;       // u32, bits 0..23
  static constexpr std::size_t kThresholdCodes = 116;  // one byte per group 0..3
  static constexpr std::size_t kFanWord = 120;         // u32
  static constexpr std::size_t kStateBytes = 124;      // three bytes
  static constexpr std::size_t kStateValues = 128;     // four u16
  static constexpr std::size_t kDdrField = 136;        // bits 0..4
  static constexpr std::size_t kChannelWidth = 137;    // bits 0..2
  static constexpr std::size_t kDdrDelay = 138;        // u16: bits 0..9 delay, bit 15 enable
  static constexpr std::size_t kTrigPosA = 140;
  static constexpr std::size_t kTrigPosB = 144;
  static constexpr std::size_t kTrigPosC = 148;
  static constexpr std::size_t kMemoryDepthWord = 152;  // u32: bits 24..28 depth count
};
static_assert(VnBlock::kMemoryDepthWord + 4 <= VnParamBlock::kSize, "Vn layout inside its block");
static_assert(VnBlock::kGlitchTable + VnBlock::kGlitchTableSize == VnBlock::kTrigOutWord,
              "Vn glitch table ends where the trigger-out word begins");

}  // namespace zqparams
