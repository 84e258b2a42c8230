#include "I2cSettings.h"

namespace i2c {

void WriteDefaults(_PLUGINCFG* cfg) {
  SetSclChannel(cfg, 0);
  SetSdaChannel(cfg, 1);
  SetWord(cfg, 1688, kAddr7);
  SetWord(cfg, 1692, 0x0B8C0645u);
  SetWord(cfg, 1696, 1);
  cfg->optionBits = kOptValid;
}

}  // namespace i2c
