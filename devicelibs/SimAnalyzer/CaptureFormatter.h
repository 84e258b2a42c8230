#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SampleTruth.h"

// Turns a capture's truth into the bytes the analyzer sends. This is the one
// place the record format is chosen: today raw sample words (channelWidth/8
// bytes per sample, little-endian, in sample order); the shared capture record
// writer replaces this body when it is available.
namespace simanalyzer {

class CaptureFormatter {
 public:
  static std::vector<uint8_t> format(const SampleTruth& truth);
};

}  // namespace simanalyzer
