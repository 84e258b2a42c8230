#include "SPI2WireDataModeDelay.h"

void SPI2WireDataModeDelay::ResetBits() {
  SPI2WireDataMode::ResetBits();
  edges_ = 0;
}

bool SPI2WireDataModeDelay::ProcessSample(int64_t time) {
  const bool level = ClockLevel();
  if (level == lastClock_) return false;
  lastClock_ = level;
  bool tookA = false;
  bool tookB = false;
  if (!TakeBits(level, &tookA, &tookB)) return false;
  if (edges_ == 0) wordStart_ = time;
  ++edges_;
  // Complete on the bit counts of the lines, not on the edge count: with the
  // lines on opposite edges an edge count would close words of W/2 bits.
  if (countA_ >= wordSize_ && countB_ >= wordSize_) {
    Complete(time);
    edges_ = 0;
    return true;
  }
  return false;
}
