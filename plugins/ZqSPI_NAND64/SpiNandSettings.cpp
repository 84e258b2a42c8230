#include "SpiNandSettings.h"

namespace spinand {

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->settings[0].first = 0;
  cfg->settings[0].second = 0;
  cfg->optionBits = 0;
  for (int line = 0; line < kLineCount; ++line) SetChannel(cfg, line, line);
  // Range from the buffer's head to its end, deselect time 50 ns, output
  // valid 15 ns.
  SetTimingWord(cfg, TimingWord(cfg) | 0x0F320000u);
  SetColourWord(cfg, 0x53210u);
  cfg->dialogResult = 1;
}

}  // namespace spinand
