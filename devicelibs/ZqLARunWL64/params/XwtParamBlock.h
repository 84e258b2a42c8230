#pragma once

#include <cstddef>

#include "params/ByteImage.h"

namespace zqparams {

// Parameter block of the XWT analyzers (family 0): 108 bytes.
using XwtParamBlock = ByteImage<108>;
static_assert(sizeof(XwtParamBlock) == 108, "XWT parameter block is a 108-byte device image");

struct XwtBlock {
  static constexpr std::size_t kChannelMask = 48;  // u16
  static constexpr std::size_t kTimeOut = 52;      // u32, read time-out of transfer blocks
  static constexpr std::size_t kPassCount = 56;    // u32
  static constexpr std::size_t kGlitchTable = 60;
  static constexpr std::size_t kGlitchTableSize = 12;  // 24 channels
  static constexpr std::size_t kLaThreshold = 72;      // u8
  static constexpr std::size_t kI2cThreshold = 73;     // u8
};
static_assert(XwtBlock::kGlitchTable + XwtBlock::kGlitchTableSize == XwtBlock::kLaThreshold,
              "XWT glitch table ends at the threshold codes");

}  // namespace zqparams
