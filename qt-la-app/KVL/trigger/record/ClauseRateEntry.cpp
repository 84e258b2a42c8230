#include "trigger/record/ClauseRateEntry.h"

ClauseRateEntry ClauseRateEntry::For(uint64_t rate, bool highRate) {
  ClauseRateEntry e;
  switch (rate) {
    case 500000000ull:
      e.maxStates = 8;
      break;
    case 1000000000ull:
      e.maxStates = 8;
      e.podMask = 0x0003;
      break;
    case 2000000000ull:
    case 2400000000ull:
      e.maxStates = 8;
      e.podMask = highRate ? 0x0002 : 0x0001;
      return e;
    default:
      return e;
  }
  // Only the two top rates have a high-rate pod mask of their own.
  if (highRate) e.podMask = 0x000F;
  return e;
}

int ClauseRateEntry::SlotsOfPod(int pod, bool highRate) const {
  if (pod < 0 || pod > 3) return 0;
  const int bit = highRate ? pod + 1 : pod;
  return (podMask >> bit) & 1 ? slotsPerPod : 0;
}
