#pragma once
// Thresholds of the probe tips in millivolts: index = pod + 4 x tip (pods A
// to D are 0 to 3; tip t holds channels 8t to 8t + 7 of its pod).
#include <cstdint>

struct LaThresholdTable {
  static constexpr int kEntries = 16;
  int32_t mv[kEntries];

  static constexpr int Index(int pod, int tip) { return pod + 4 * tip; }
};
static_assert(sizeof(LaThresholdTable) == 64, "16 int32 thresholds");
