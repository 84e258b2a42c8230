#pragma once
// The 36-byte clock record of state (synchronous) capture: edge and level
// masks of up to 8 clock inputs and two qualifier rows of high/low bits.
// Crosses to the device library and into the page's capture settings
// unchanged. Kept beside the trigger record because the level-trigger pages
// carry it through as well.
#include <cstddef>
#include <cstdint>

#include "trigger/record/LeBytes.h"

struct StateClockSetting {
  static constexpr int kSize = 36;
  static constexpr int kRisingOffset = 0;
  static constexpr int kFallingOffset = 1;
  static constexpr int kLevelOffset = 2;
  static constexpr int kQualifierAHighOffset = 4;
  static constexpr int kQualifierALowOffset = 12;
  static constexpr int kQualifierBHighOffset = 20;
  static constexpr int kQualifierBLowOffset = 28;
  static constexpr int kMaxClockInputs = 8;

  uint8_t bytes[kSize];

  void Clear();
  // The records of clock modes 0 to 5; mode 6 is built by the user.
  static StateClockSetting ForClockMode(int mode);

  uint8_t risingMask() const { return bytes[kRisingOffset]; }
  void setRisingMask(uint8_t v) { bytes[kRisingOffset] = v; }
  uint8_t fallingMask() const { return bytes[kFallingOffset]; }
  void setFallingMask(uint8_t v) { bytes[kFallingOffset] = v; }
  uint8_t levelMask() const { return bytes[kLevelOffset]; }
  void setLevelMask(uint8_t v) { bytes[kLevelOffset] = v; }
  uint64_t qualifierAHigh() const { return LeBytes::Get64(bytes + kQualifierAHighOffset); }
  void setQualifierAHigh(uint64_t v) { LeBytes::Put64(bytes + kQualifierAHighOffset, v); }
  uint64_t qualifierALow() const { return LeBytes::Get64(bytes + kQualifierALowOffset); }
  void setQualifierALow(uint64_t v) { LeBytes::Put64(bytes + kQualifierALowOffset, v); }
  uint64_t qualifierBHigh() const { return LeBytes::Get64(bytes + kQualifierBHighOffset); }
  void setQualifierBHigh(uint64_t v) { LeBytes::Put64(bytes + kQualifierBHighOffset, v); }
  uint64_t qualifierBLow() const { return LeBytes::Get64(bytes + kQualifierBLowOffset); }
  void setQualifierBLow(uint64_t v) { LeBytes::Put64(bytes + kQualifierBLowOffset, v); }
};

static_assert(sizeof(StateClockSetting) == 36, "StateClockSetting is a packed 36-byte image");
static_assert(StateClockSetting::kQualifierBLowOffset + 8 == StateClockSetting::kSize,
              "qualifiers end the record");
