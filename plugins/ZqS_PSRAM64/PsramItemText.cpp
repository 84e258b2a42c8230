#include "PsramItemText.h"

#include <cstdio>

#include "PsramSettings.h"

namespace psram {

int ItemText(const _PLUGINCFG* cfg, uint32_t word, std::string& text, int& colour) {
  const uint32_t v = word & 0xFFFF;
  char buffer[64];
  colour = -1;
  switch (word >> 28) {
    case 0xE:
      std::snprintf(buffer, sizeof buffer, "%s(%02X)", CommandName(v), v);
      colour = CommandColour(cfg);
      break;
    case 0xD:
    case 0xC:
    case 0xB:
    case 0xA:
    case 0x7:
      std::snprintf(buffer, sizeof buffer, "%02X", v);
      colour = AddressColour(cfg);
      break;
    case 0x9:
      std::snprintf(buffer, sizeof buffer, "%02X", v);
      colour = DataColour(cfg);
      break;
    case 0x8:
      std::snprintf(buffer, sizeof buffer, "%04X", v);
      colour = DataColour(cfg);
      break;
    case 0x2:
      std::snprintf(buffer, sizeof buffer, "Latency-%02X", v);
      colour = 7;
      break;
    case 0x1:
      text.clear();
      return 0;
    default:
      text = "Idle";
      return 0;
  }
  text = buffer;
  return 1;
}

}  // namespace psram
