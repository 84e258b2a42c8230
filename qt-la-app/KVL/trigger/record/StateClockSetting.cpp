#include "trigger/record/StateClockSetting.h"

#include <cstring>

void StateClockSetting::Clear() { std::memset(bytes, 0, sizeof bytes); }

StateClockSetting StateClockSetting::ForClockMode(int mode) {
  StateClockSetting s;
  s.Clear();
  const uint64_t all = ~uint64_t(0);
  switch (mode) {
    case 1:  // record while CK0 = 1
      s.setLevelMask(1);
      s.setQualifierALow(all & ~uint64_t(1));
      s.setQualifierBLow(all & ~uint64_t(1));
      s.setQualifierAHigh(all);
      s.setQualifierBHigh(all);
      break;
    case 2:  // record while CK0 = 0
      s.setLevelMask(1);
      s.setQualifierAHigh(all & ~uint64_t(1));
      s.setQualifierBHigh(all & ~uint64_t(1));
      s.setQualifierALow(all);
      s.setQualifierBLow(all);
      break;
    case 3:
    case 4:
    case 5:
      s.setRisingMask(mode != 4 ? 1 : 0);
      s.setFallingMask(mode != 3 ? 1 : 0);
      s.setQualifierAHigh(all);
      s.setQualifierALow(all);
      s.setQualifierBHigh(all);
      s.setQualifierBLow(all);
      break;
    default:
      break;
  }
  return s;
}
