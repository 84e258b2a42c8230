#pragma once

#include <cstdint>

// One row of a legacy driver's built-in model table. A row whose channel
// count is 0 (named "End") ends every table.
struct DsoModelInfo {
  char name[32];                // as the instrument's "*idn?" answer spells it
  int64_t bandwidth;            // hertz
  int64_t maximumSampleRate;    // samples per second
  int32_t maximumRecordLength;  // samples
  int32_t channels;
  int32_t kind;      // the driver's command variant
  int32_t extra[5];  // driver-specific
};
