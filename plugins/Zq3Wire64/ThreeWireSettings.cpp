#include "ThreeWireSettings.h"

namespace wire3 {

const EepromChip& EepromChipOf(const _PLUGINCFG* cfg) {
  static const EepromChip kChips[2][2] = {
      {{7, 8, 0x60, {0x60, 0x00, 0x40, 0x20}}, {6, 16, 0x30, {0x30, 0x00, 0x20, 0x10}}},
      {{9, 8, 0x180, {0x180, 0x000, 0x100, 0x080}}, {8, 16, 0xC0, {0xC0, 0x00, 0x80, 0x40}}},
  };
  const uint32_t chip = (AppWord(cfg) >> 18) & 0xF;
  const uint32_t organisation = (ColourWord(cfg) >> 16) & 0xF;
  if (chip > 1 || organisation > 1) return kChips[1][1];
  return kChips[chip][organisation];
}

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->channelsInUse = 4;
  cfg->optionBits = kOptStored;
  for (int line = 0; line < 4; ++line) SetChannel(cfg, line, line);
  SetSettingWord(cfg, 1688, kAppLed);
  SetSettingWord(cfg, 1692, 0x602345u);
  SetSettingWord(cfg, 1696, kLatchRd | kLatchLow | kLatchRising);
}

}  // namespace wire3
