#pragma once
// Capture settings compared by the quick setup confirmation: one record
// holds the protocol's recommendation, the other the current settings.
#include <cstdint>

struct QuickSetParams {
  int64_t sampleRate = 0;       // Hz; 0 = the maximum rate
  int64_t thresholds[16] = {};  // mV, LaThresholdTable order
  int32_t triggerKind = 0;
  uint8_t slotB = 0;
  uint8_t transitional = 0;
};
