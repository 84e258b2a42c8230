#include "MicrowireChipSets.h"

const MicrowireChipSet MicrowireChipSets[] = {
    {0, "Microchip -- 93xx46A or 93xx46C", 8, 0, 7},
    {1, "Microchip -- 93xx46B or 93xx46C", 16, 0, 6},
    {2, "Microchip -- 93xx56A or 93xx56C", 8, 1, 8},
    {3, "Microchip -- 93xx56B or 93xx56C", 16, 1, 7},
    {4, "Microchip -- 93xx66A or 93xx66C", 8, 0, 9},
    {5, "Microchip -- 93xx66B or 93xx66C", 16, 0, 8},
    {6, "Microchip -- 93xx76A or 93xx76C", 8, 1, 10},
    {7, "Microchip -- 93xx76B or 93xx76C", 16, 1, 9},
    {8, "Microchip -- 93xx86A or 93xx86C", 8, 0, 11},
    {9, "Microchip -- 93xx86B or 93xx86C", 16, 0, 10},
    {-1, "", 0, 0, -1},
};

int ChipSetCount() {
  int n = 0;
  while (MicrowireChipSets[n].id != -1) ++n;
  return n;
}

const MicrowireChipSet& ChipSetParams(int id) {
  if (id < 0 || id >= ChipSetCount()) return MicrowireChipSets[0];
  return MicrowireChipSets[id];
}

uint32_t LowBitMask(int n) {
  if (n < 1 || n > 32) return 0;
  return n == 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

namespace {

struct ItemText {
  const char* text;
  uint32_t code;
};

// Keyed by the codes the decoder writes.
const ItemText kItemTexts[] = {
    {"Idle", 0xF0000000u},        {"SB", 0xE0000000u},
    {"OP: Read", 0xD0000000u},    {"OP: Write", 0xC0000000u},
    {"OP: Erase", 0xB0000000u},   {"OP: WRAL", 0xA0000000u},
    {"OP: ERAL", 0x90000000u},    {"OP: EWDS", 0x80000000u},
    {"OP: EWEN", 0x70000000u},    {"Dummy", 0x60000000u},
    {"Unknown", 0x50000000u},     {"OP: ReadAddr", 0xDF000000u},
    {"OP: ReadDO", 0xDE000000u},  {"OP: WriteAddr", 0xCF000000u},
    {"OP: WriteDI", 0xCE000000u}, {"OP: EraseAddr", 0xBF000000u},
    {"OP: WRALDI", 0xAF000000u},
};

}  // namespace

const char* const kMicrowireUncompleteText = "Uncomplete";

const char* MicrowireItemText(uint32_t code) {
  if ((code & 0xFF000000u) == 0x40000000u) return kMicrowireUncompleteText;
  for (const ItemText& entry : kItemTexts)
    if (entry.code == (code & 0xFF000000u)) return entry.text;
  return nullptr;
}
