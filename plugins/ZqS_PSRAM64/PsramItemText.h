#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

namespace psram {

// The label of one item word: its text and colour index (-1: none).
// Returns 0 for idle items and placeholders, else 1. Texts are always
// hexadecimal.
int ItemText(const _PLUGINCFG* cfg, uint32_t word, std::string& text, int& colour);

}  // namespace psram
