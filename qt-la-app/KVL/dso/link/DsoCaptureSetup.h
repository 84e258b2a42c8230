#pragma once

#include <cstdint>

// The capture an oscilloscope is set up for.
struct DsoCaptureSetup {
  int32_t kind = 0;                   // the analyzer's trigger kind; 7 leaves the oscilloscope alone
  int64_t requestedSampleRate = 0;    // samples per second; 0 unchanged
  double triggerPosition = 50.0;      // percent of the record
  int64_t recordLength = 0;           // points (own-brand device only)
  int64_t sampleRate = 0;             // own-brand device only
  int32_t voltsPerDivision[12] = {};  // millivolts, own-brand device only
  int32_t offset[12] = {};            // millivolts, own-brand device only
  uint32_t channelMask = 0;           // bit n: channel n+1 on (own-brand device only)
  int32_t resolution = 0;             // ADC bits (own-brand device only)
};
