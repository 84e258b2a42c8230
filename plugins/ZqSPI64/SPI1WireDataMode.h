#pragma once

#include "SPIDataMode.h"

// One bidirectional data line (SDA). With phases enabled the words of a
// frame follow the write-latency-read pattern: WL write bits, LL latency
// clocks, RL read bits, then write again.
class SPI1WireDataMode : public SPIDataMode {
 public:
  SPI1WireDataMode(int wordSize, bool msbFirst, int delay, bool externalClock)
      : SPIDataMode(wordSize, msbFirst, delay, externalClock) {}

  bool ProcessSample(int64_t time) override;
  bool ProcessSampleSwapped(int64_t time) override;
  void SetChannels(const uint8_t* sample, int clockChannel, int channelA, int channelB) override;
  void SetEdges(int levelA, int levelB) override;
  uint64_t WordA() const override { return wordA_; }
  uint64_t WordAReversed() const override;
  uint64_t WordB() const override { return 0; }
  uint64_t WordBReversed() const override { return 0; }
  void ResetBits() override;
  int PendingBits() const override { return countA_; }
  void SetPhaseLengths(int write, int read, int latency) override;
  int LastKind() override;
  int LastKindMirrored() override;
  void RestartPhases() override;

 protected:
  // Shifts one bit taken at a sampling event; true when a word (or a
  // latency stretch) ends with it. start and end are the times the word's
  // first and last bits count as taken.
  bool TakeBit(bool bit, int64_t start, int64_t end);
};
