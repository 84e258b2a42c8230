#include "trigger/record/MultiTrigLayout.h"

#include "trigger/record/LaTrigRecord.h"

namespace MultiTrigLayout {

bool IsValid(const uint8_t* area) {
  if (!area || area[kStored] != 1) return false;
  unsigned used = 0;
  bool ended = false;
  int entries = 0;
  for (int j = 0; j < kEntries; ++j) {
    const int kind = area[kKinds + j];
    if (kind == 0) {
      ended = true;
      continue;
    }
    if (ended || kind > kThenIf) return false;
    if (j == 0 && kind != kLevel) return false;
    const int state = area[kStates + j];
    if (state > 15 || (used & (1u << state))) return false;
    used |= 1u << state;
    ++entries;
  }
  return entries > 0 && area[kSequenceCondition] <= 3 && area[kSequenceChannel] <= 127;
}

void ApplySequenceMode(uint8_t* sentBlock, int clockMode, uint64_t sampleRate, const LaTrigRecord* record) {
  if (!sentBlock) return;
  uint8_t& b = sentBlock[kSequenceByteOffset];
  if (clockMode != 0 || sampleRate >= kSequenceRateLimit) {
    b &= 0x7F;
  } else if (record && record->bytes[LaTrigRecord::kPageSettingsOffset + kSequenceCondition] != 0) {
    b |= 0x80;
  }
}

}  // namespace MultiTrigLayout
