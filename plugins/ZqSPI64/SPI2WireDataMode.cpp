#include "SPI2WireDataMode.h"

void SPI2WireDataMode::SetChannels(const uint8_t* sample, int clockChannel, int channelA, int channelB) {
  sample_ = sample;
  clockChannel_ = clockChannel;
  channelA_ = channelA;
  channelB_ = channelB;
}

void SPI2WireDataMode::SetEdges(int levelA, int levelB) {
  levelA_ = levelA != 0;
  levelB_ = levelB != 0;
}

void SPI2WireDataMode::ResetBits() {
  regA_ = regB_ = 0;
  countA_ = countB_ = 0;
}

bool SPI2WireDataMode::TakeBits(bool level, bool* tookA, bool* tookB) {
  *tookA = externalClock_ || level == levelA_;
  *tookB = externalClock_ || level == levelB_;
  if (*tookA) {
    regA_ = Shift(regA_, Bit(channelA_));
    ++countA_;
  }
  if (*tookB) {
    regB_ = Shift(regB_, Bit(channelB_));
    ++countB_;
  }
  return *tookA || *tookB;
}

void SPI2WireDataMode::Complete(int64_t time) {
  wordA_ = regA_;
  wordB_ = regB_;
  wordEnd_ = time;
  ResetBits();
}

bool SPI2WireDataMode::ProcessSample(int64_t time) {
  const bool level = ClockLevel();
  if (level == lastClock_) return false;
  lastClock_ = level;
  bool tookA = false;
  bool tookB = false;
  if (!TakeBits(level, &tookA, &tookB)) return false;
  // The first bit event of a word: both lines on one edge count 2 at once.
  const int first = (levelA_ == levelB_ || externalClock_) ? 2 : 1;
  if (countA_ + countB_ == first) wordStart_ = time;
  if (countA_ >= wordSize_ && countB_ >= wordSize_) {
    Complete(time);
    return true;
  }
  return false;
}
