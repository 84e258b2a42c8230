#pragma once

#include "SPIDataMode.h"

// Two data lines (SDI and SDO), each sampled on its own clock edge; a word
// is complete when both lines have delivered W bits.
class SPI2WireDataMode : public SPIDataMode {
 public:
  SPI2WireDataMode(int wordSize, bool msbFirst, int delay, bool externalClock)
      : SPIDataMode(wordSize, msbFirst, delay, externalClock) {
    lineCount_ = 2;
  }

  bool ProcessSample(int64_t time) override;
  bool ProcessSampleSwapped(int64_t time) override { return ProcessSample(time); }
  void SetChannels(const uint8_t* sample, int clockChannel, int channelA, int channelB) override;
  void SetEdges(int levelA, int levelB) override;
  uint64_t WordA() const override { return wordA_; }
  uint64_t WordAReversed() const override { return Reverse(wordA_, wordSize_); }
  uint64_t WordB() const override { return wordB_; }
  uint64_t WordBReversed() const override { return Reverse(wordB_, wordSize_); }
  void ResetBits() override;
  int PendingBits() const override { return countA_ + countB_; }
  void SetPhaseLengths(int, int, int) override {}
  int LastKind() override { return 0; }
  int LastKindMirrored() override { return 0; }
  void RestartPhases() override {}

 protected:
  // Shifts the lines whose edge this is; false when neither took a bit.
  bool TakeBits(bool level, bool* tookA, bool* tookB);
  void Complete(int64_t time);
};
