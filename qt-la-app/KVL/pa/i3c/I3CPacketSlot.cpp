#include "pa/i3c/I3CPacketSlot.h"

void I3CPacketSlot::Reset() {
  ClearLists();
  count = 0;
  state = 0;
  kind = 32;
  ccc = -1;
}

void I3CPacketSlot::ClearLists() {
  overflow = 0;
  times.clear();
  symbols.clear();
  preambleBits.clear();
  data.clear();
  wordPhase = 0;
  tBits.clear();
  parityBits.clear();
  errors.clear();
  notes.clear();
}
