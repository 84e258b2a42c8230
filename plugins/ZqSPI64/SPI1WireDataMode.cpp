#include "SPI1WireDataMode.h"

#include <utility>

void SPI1WireDataMode::SetChannels(const uint8_t* sample, int clockChannel, int channelA, int) {
  sample_ = sample;
  clockChannel_ = clockChannel;
  channelA_ = channelA;
}

void SPI1WireDataMode::SetEdges(int levelA, int) { levelA_ = levelA != 0; }

uint64_t SPI1WireDataMode::WordAReversed() const {
  int n = wordSize_;
  if (phases_) n = phase_ == kWrite ? writeLength_ : readLength_;
  if (n > 32) n = 32;
  return Reverse(wordA_, n);
}

void SPI1WireDataMode::ResetBits() {
  regA_ = 0;
  countA_ = 0;
  wordA_ = 0;
}

void SPI1WireDataMode::SetPhaseLengths(int write, int read, int latency) {
  writeLength_ = uint16_t(write);
  readLength_ = uint16_t(read);
  latencyLength_ = uint16_t(latency);
  phases_ = true;
  RestartPhases();
}

void SPI1WireDataMode::RestartPhases() {
  phase_ = rememberedPhase_ = kWrite;
  writeCount_ = readCount_ = latencyCount_ = 0;
}

int SPI1WireDataMode::LastKind() {
  if (!phases_) return 0;
  const int kind = rememberedPhase_;
  rememberedPhase_ = phase_;
  return kind;
}

int SPI1WireDataMode::LastKindMirrored() {
  const int kind = LastKind();
  return kind == kWrite ? kRead : kind == kRead ? kWrite : kind;
}

bool SPI1WireDataMode::TakeBit(bool bit, int64_t start, int64_t end) {
  if (countA_ == 0) wordStart_ = start;
  regA_ = Shift(regA_, bit);
  ++countA_;
  auto complete = [&] {
    wordA_ = regA_;
    wordEnd_ = end;
    regA_ = 0;
    countA_ = 0;
  };
  // A length of 0 never ends a phase by count.
  auto reached = [](uint16_t count, uint16_t length) { return length != 0 && count == length; };
  if (!phases_) {
    if (countA_ < wordSize_) return false;
    complete();
    return true;
  }
  bool done = false;
  switch (phase_) {
    case kWrite:
      ++writeCount_;
      if (reached(writeCount_, writeLength_) || countA_ == wordSize_) {
        complete();
        done = true;
      }
      if (reached(writeCount_, writeLength_)) {
        phase_ = latencyLength_ != 0 ? kLatency : kRead;
        countA_ = 0;
        latencyCount_ = readCount_ = 0;
      }
      break;
    case kLatency:
      ++latencyCount_;
      if (reached(latencyCount_, latencyLength_) || countA_ == wordSize_) {
        wordEnd_ = end;
        regA_ = 0;
        countA_ = 0;
        done = true;
      }
      if (reached(latencyCount_, latencyLength_)) {
        phase_ = kRead;
        readCount_ = 0;
      }
      break;
    default:
      ++readCount_;
      if (reached(readCount_, readLength_) || countA_ == wordSize_) {
        complete();
        done = true;
      }
      if (reached(readCount_, readLength_)) {
        phase_ = kWrite;
        writeCount_ = 0;
      }
      break;
  }
  return done;
}

bool SPI1WireDataMode::ProcessSample(int64_t time) {
  if (!externalClock_) {
    const bool level = ClockLevel();
    if (level == lastClock_) return false;
    lastClock_ = level;
    if (level != levelA_) return false;
  }
  return TakeBit(Bit(channelA_), time, time);
}

bool SPI1WireDataMode::ProcessSampleSwapped(int64_t time) {
  std::swap(writeLength_, readLength_);
  const bool done = ProcessSample(time);
  std::swap(writeLength_, readLength_);
  return done;
}
