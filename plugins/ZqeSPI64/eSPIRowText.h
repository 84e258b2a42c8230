#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

// The label a row of the eSPI decoder shows on the waveform, and the index
// of its colour in the common palette.
namespace espi {

struct RowLabel {
  std::string text;
  int colour = 15;
  bool idle = false;  // an IDLE row is not drawn
};

RowLabel RowText(const _PLUGINCFG* cfg, uint32_t header, uint32_t value);

}  // namespace espi
