#pragma once

#include <cstdint>

// What a legacy driver is armed with for one stacked capture; the caller
// zeroes it before filling any field.
struct DsoArmSettings {
  int32_t keepTimeBase;        // 1: leave the instrument's horizontal settings alone
  int64_t analyzerSampleRate;  // samples per second
  int64_t reserved;
  double triggerPosition;  // percent of the record
  // 0 configure the external trigger and start an acquisition; 1 leave the
  // instrument's trigger and run state alone; 2 the second trigger variant.
  int32_t armMode;
  int32_t slopeVariant;  // 1: the alternative slope
  int32_t further[8];
};
