#pragma once

#include <cstdint>

// What one analyzer of a stack sees on its inputs: the signature on Clk-In
// and on Trig-In (0 when none arrives or the input reports an error).
struct StackDetectRecord {
  int32_t valid = 0;  // 1 when the analyzer answered with a marked information block
  int32_t clockSource = 0;
  int32_t triggerSource = 0;
};
