#include "PsramSettings.h"

namespace psram {

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->channelsInUse = 11;  // 8-bit bus: CS, CLK, DQS1, D0 to D7
  cfg->optionBits = 1;
  for (int line = 0; line < kLineCount; ++line) SetChannel(cfg, line, line);
  SetRangeWord(cfg, 0);
  SetBusWord(cfg, 0);
  SetColourWord(cfg, 0x452);
  cfg->dialogResult = 1;
}

const char* CommandName(uint32_t command) {
  switch (command) {
    case 0x00:
      return "Sync Read";
    case 0x20:
      return "Linear Burst Read";
    case 0x40:
      return "Mode Register Read";
    case 0x80:
      return "Sync Write";
    case 0xA0:
      return "Linear Burst Write";
    case 0xC0:
      return "Mode Register Write";
    case 0xFF:
      return "Global Reset";
    default:
      return "Reserved";
  }
}

}  // namespace psram
