#include "SPI1WireDataModeDelay.h"

void SPI1WireDataModeDelay::ResetBits() {
  SPI1WireDataMode::ResetBits();
  edgePending_ = false;
}

bool SPI1WireDataModeDelay::ProcessSample(int64_t time) {
  if (externalClock_) return SPI1WireDataMode::ProcessSample(time);
  const bool level = ClockLevel();
  if (level != lastClock_) {
    lastClock_ = level;
    bool done = false;
    if (edgePending_) {
      // The clock turned before the data point was seen: take the bit of
      // the edge.
      edgePending_ = false;
      done = TakeBit(edgeBit_, edgeTime_ + delay_, edgeTime_ + delay_);
    }
    if (level == levelA_) {
      edgePending_ = true;
      edgeTime_ = time;
      edgeBit_ = Bit(channelA_);
    }
    return done;
  }
  if (!edgePending_ || time - edgeTime_ < delay_) return false;
  const bool bit = time - edgeTime_ == delay_ ? Bit(channelA_) : edgeBit_;
  edgePending_ = false;
  return TakeBit(bit, edgeTime_ + delay_, edgeTime_ + delay_);
}
