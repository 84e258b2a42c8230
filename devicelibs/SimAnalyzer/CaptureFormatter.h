#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SampleTruth.h"

// Turns a capture's truth into the bytes the analyzer sends. This is the one
// place the record format is chosen: sample words (one sample per sample
// clock, channelWidth bits each, packed into 32-bit words earliest sample
// first), written by the shared capture record writer.
namespace simanalyzer {

class CaptureFormatter {
 public:
  static std::vector<uint8_t> format(const SampleTruth& truth);
};

}  // namespace simanalyzer
