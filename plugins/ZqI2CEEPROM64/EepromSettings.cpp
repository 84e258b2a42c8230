#include "EepromSettings.h"

namespace i2ceeprom {

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->channelsInUse = 2;
  cfg->optionBits = 0x1402;  // 8-bit word address, control code, stored
  cfg->channelMap[0].first = 0;
  cfg->channelMap[0].second = 1;
  SetSettingWord(cfg, 1688, 0);
  SetSettingWord(cfg, 1692, 0x98543216u);
  SetSettingWord(cfg, 1696, 0x0016DCABu);
}

}  // namespace i2ceeprom
