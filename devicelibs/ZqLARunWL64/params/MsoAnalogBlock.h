#pragma once

#include <cstddef>

#include "params/ByteImage.h"

namespace zqparams {

// Analog block of the mixed-signal encoder: 79 bytes that the MSO family
// controller reads when it programs the analog side. Fields are unaligned on
// purpose: this is the image the firmware expects.
using MsoAnalogBlock = ByteImage<79>;
static_assert(sizeof(MsoAnalogBlock) == 79, "MSO analog block is a 79-byte image");

struct MsoAnalog {
  static constexpr std::size_t kRateLow = 24;         // u32
  static constexpr std::size_t kRateHigh = 28;        // u16, rate bits 32..47
  static constexpr std::size_t kScopeRateLow = 30;    // u32
  static constexpr std::size_t kScopeRateHigh = 34;   // u16
  static constexpr std::size_t kThresholdCode0 = 36;  // i32
  static constexpr std::size_t kThresholdCode1 = 40;  // i32
  static constexpr std::size_t kChannelMask = 45;     // u32
  static constexpr std::size_t kTrigIn = 49;          // bit 0
  static constexpr std::size_t kPassCount = 50;       // u32
  static constexpr std::size_t kGlitchCopy = 67;      // three u32 at 67, 71, 75
};
static_assert(MsoAnalog::kGlitchCopy + 12 == MsoAnalogBlock::kSize, "glitch copy ends the block");

}  // namespace zqparams
