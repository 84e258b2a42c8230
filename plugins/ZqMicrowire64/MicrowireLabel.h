#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

namespace microwire {

// The waveform label of a row code: its text and palette colour index.
// Returns 0 for an idle row (no colours), else 1; written tells whether the
// code has a text at all.
int RowLabel(const _PLUGINCFG* cfg, uint32_t code, std::string& text, bool& written, int& colour);

}  // namespace microwire
