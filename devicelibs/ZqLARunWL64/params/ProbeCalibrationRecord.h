#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ByteImage.h"

namespace zqparams {

// Calibration of one probe as its EEPROM holds it: four f32 offsets, four
// f32 gains (one per channel group), a marker byte that says the record is
// valid, and 31 bytes kept as they came.
using ProbeCalibrationRecord = ByteImage<64>;
static_assert(sizeof(ProbeCalibrationRecord) == 64, "probe calibration record is 64 bytes");

struct ProbeCalibration {
  static constexpr std::size_t kOffsets = 0;
  static constexpr std::size_t kGains = 16;
  static constexpr std::size_t kMarker = 32;
  static constexpr uint8_t kValid = 0xAA;
  static constexpr uint8_t kValidMso = 0xAB;  // accepted by the mixed-signal encoder as well
  static constexpr int kGroups = 4;
  static constexpr std::size_t Offset(int group) { return kOffsets + 4 * static_cast<std::size_t>(group); }
  static constexpr std::size_t Gain(int group) { return kGains + 4 * static_cast<std::size_t>(group); }
};

}  // namespace zqparams
