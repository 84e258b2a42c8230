#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

namespace i2c {

// A duration of that many samples at the record's sample rate: "%.2f s",
// "ms", "us" or "ns", by size.
std::string DurationText(uint64_t samples, int64_t sampleRate);

// The text and colour index of one item word as the waveform row shows it;
// returns 0 for idle items, else 1. In timing mode the word is a duration.
int ItemText(const _PLUGINCFG* cfg, uint64_t value, std::string& text, int& colour);

}  // namespace i2c
