#pragma once
// Presets of the threshold dialog's "Quick Setup" list.
#include <cstdint>

struct ThresholdQuickSetupEntry {
  const char* caption;
  int32_t millivolts;
};

struct ThresholdQuickSetupTable {
  static constexpr int kCount = 6;
  static const ThresholdQuickSetupEntry kEntries[kCount];
};
