#include "trigger/record/LaTrigRecord.h"

#include <cstring>

void LaTrigRecord::Clear() { std::memset(bytes, 0, sizeof bytes); }

void LaTrigRecord::ResetDefault() {
  Clear();
  LeBytes::Put32(bytes, kDefaultHead);
}

int32_t LaTrigRecord::stateButton(int i) const {
  if (i < 0 || i >= kStateButtonCount) return -1;
  return int32_t(LeBytes::Get32(bytes + kStateButtonsOffset + 4 * i));
}

void LaTrigRecord::setStateButton(int i, int32_t v) {
  if (i < 0 || i >= kStateButtonCount) return;
  LeBytes::Put32(bytes + kStateButtonsOffset + 4 * i, uint32_t(v));
}
