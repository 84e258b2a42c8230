#include "MicrowireSettings.h"

#include <utility>

#include "MicrowireChipSets.h"

namespace microwire {

namespace {

uint32_t WithChipSet(uint32_t word, int id) {
  if (id < 0 || id >= ChipSetCount()) id = 0;
  return (word & ~kChipSetMask) | (uint32_t(id) << kChipSetShift);
}

int64_t Mark(const _PLUGINCFG* cfg, uint32_t selector, bool end) {
  if (selector == 0 || selector > 6) return end ? cfg->rangePoints[0] - 1 : 0;
  return cfg->rangePoints[selector];
}

}  // namespace

uint32_t UpgradedSettings(const _PLUGINCFG* cfg) {
  uint32_t word = SettingsWord(cfg);
  const uint16_t flags = cfg->optionBits;
  switch (flags & kFlagsLayoutMask) {
    case 0: {
      const int old = int((word >> 12) & 0xF);
      word &= ~(kCsActiveHigh | kDiRising | kDoRising);
      if (!(flags & kFlags0CsLow)) word |= kCsActiveHigh;
      if (!(flags & kFlags0DiFalling)) word |= kDiRising;
      if (flags & kFlags0DoRising) word |= kDoRising;
      return WithChipSet(word, old > 9 ? 0 : old);
    }
    case 1:
      return WithChipSet(word, int((word >> 18) & 0xF) * 2 + int((word >> 15) & 1));
    default:
      return word;
  }
}

void UpgradeSettings(_PLUGINCFG* cfg) {
  if ((cfg->optionBits & kFlagsLayoutMask) >= 2) return;
  SetSettingsWord(cfg, UpgradedSettings(cfg));
  // The word is in the current layout now: a second decode must not read
  // it as the old one again.
  cfg->optionBits = uint16_t((cfg->optionBits & ~kFlagsLayoutMask) | 2);
}

int ChipSetId(const _PLUGINCFG* cfg) {
  const int id = int((UpgradedSettings(cfg) & kChipSetMask) >> kChipSetShift);
  // Ids past the table come only from a damaged record: the first chip set.
  return id < ChipSetCount() ? id : 0;
}

void DecodeRange(const _PLUGINCFG* cfg, int64_t* start, int64_t* end) {
  const uint32_t word = SettingsWord(cfg);
  *start = Mark(cfg, word & 0xF, false);
  *end = Mark(cfg, (word >> 4) & 0xF, true);
  if (*end < *start) std::swap(*start, *end);
}

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->channelsInUse = 4;
  cfg->optionBits = kFlagsCurrent;
  for (int line = 0; line < 4; ++line) SetChannel(cfg, line, line);
  uint32_t word = SettingsWord(cfg);
  word &= ~(0xFFFu | kChipSetMask);
  word |= kCsActiveHigh | kDiRising | kDoRising;
  SetSettingsWord(cfg, word);
  SetColourWord(cfg, (ColourWord(cfg) & 0xF0000000u) | kDefaultColours);
}

}  // namespace microwire
