#pragma once
// What the state-machine trigger hardware offers at a sample rate: how many
// states and which pods have comparator slots (16 each). Rates not in the
// table get the first row.
#include <cstdint>

struct ClauseRateEntry {
  int maxStates = 16;
  int slotsPerPod = 16;
  uint16_t podMask = 0x000F;

  static ClauseRateEntry For(uint64_t sampleRate, bool highRate);
  // Comparator slots of pod j (0..3) in the mode the entry was chosen for.
  int SlotsOfPod(int pod, bool highRate) const;
};
