#pragma once

#include <cstddef>

#include "params/ByteImage.h"

namespace zqparams {

// Parameter block of the XRN analyzers (families 1 and 2): 340 bytes.
using XrnParamBlock = ByteImage<340>;
static_assert(sizeof(XrnParamBlock) == 340, "XRN parameter block is a 340-byte device image");

struct XrnBlock {
  static constexpr std::size_t kChannelMask = 48;    // four u32, channels 0..127
  static constexpr std::size_t kTrigDelay = 64;      // i32
  static constexpr std::size_t kClockFields = 68;    // eight six-bit fields (48 bits)
  static constexpr std::size_t kTuningWordA = 68;    // u32
  static constexpr std::size_t kTuningWordB = 72;    // u16
  static constexpr std::size_t kTuningWordC = 74;    // u16
  static constexpr std::size_t kPatternFlags = 76;   // four u32, one bit per channel
  static constexpr std::size_t kPatternFields = 92;  // 128 six-bit fields
  static constexpr std::size_t kPatternFieldsSize = 96;
  static constexpr std::size_t kPatternEnd = 188;  // 76..187 cleared together
  static constexpr std::size_t kGlitchTable = 188;
  static constexpr std::size_t kGlitchTableSize = 68;
  static constexpr std::size_t kTrigOutWord = 256;  // u32: DDR count, Schmitt, DDR flag
  static constexpr std::size_t kPassCount = 260;    // u32: bits 0..23, bit 24 clock flag
  static constexpr std::size_t kProbeWord = 266;    // u16: 0xA93 | probe mask << 12
  static constexpr std::size_t kStateRecord = 268;
  static constexpr std::size_t kStateRecordSize = 36;
  static constexpr std::size_t kDdrField = 304;
  static constexpr std::size_t kChannelWidth = 305;
  static constexpr std::size_t kDdrDelay = 306;  // u16
  static constexpr std::size_t kTrigPosA = 308;
  static constexpr std::size_t kTrigPosB = 312;
  static constexpr std::size_t kTrigPosC = 316;
  static constexpr std::size_t kSettingsMarker = 320;  // u32 = 1 in settings blocks
  static constexpr std::size_t kGtxValue = 324;        // u32
  static constexpr std::size_t kGtxMode = 328;         // bits 0..1
  static constexpr std::size_t kGtxBits = 329;         // bits 0, 1, 2, 4 (port flag), 7
  static constexpr std::size_t kGtxDword = 332;
  static constexpr std::size_t kGtxWord = 336;
  static constexpr std::size_t kGtxByte = 338;
};
static_assert(XrnBlock::kPatternFields + XrnBlock::kPatternFieldsSize == XrnBlock::kPatternEnd,
              "XRN pattern area layout");
static_assert(XrnBlock::kGlitchTable + XrnBlock::kGlitchTableSize == XrnBlock::kTrigOutWord,
              "XRN glitch table ends where the trigger-out word begins");
static_assert(XrnBlock::kStateRecord + XrnBlock::kStateRecordSize == XrnBlock::kDdrField,
              "XRN state-mode record layout");
static_assert(XrnBlock::kGtxByte + 2 == XrnParamBlock::kSize, "XRN layout inside its block");

}  // namespace zqparams
