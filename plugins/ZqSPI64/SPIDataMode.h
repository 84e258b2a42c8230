#pragma once

#include <cstdint>

// Bit and word assembler of the SPI decoder: fed one sample at a time, it
// watches the clock channel for sampling edges, shifts the data lines into
// shift registers and reports each completed word. The concrete modes differ
// in the number of data lines (two: SDI and SDO; one: bidirectional SDA with
// optional write-latency-read phases) and in whether data is taken a few
// samples after the edge.
class SPIDataMode {
 public:
  // Phases of the write-latency-read framing, also the record kinds.
  enum Phase : uint8_t { kWrite = 2, kLatency = 3, kRead = 4 };

  SPIDataMode(int wordSize, bool msbFirst, int delay, bool externalClock)
      : wordSize_(wordSize), msbFirst_(msbFirst), externalClock_(externalClock), delay_(delay) {}
  virtual ~SPIDataMode() = default;

  virtual bool ProcessSample(int64_t time) = 0;
  virtual bool ProcessSampleSwapped(int64_t time) = 0;
  virtual void SetChannels(const uint8_t* sample, int clockChannel, int channelA, int channelB) = 0;
  virtual void SetEdges(int levelA, int levelB) = 0;
  virtual uint64_t WordA() const = 0;
  virtual uint64_t WordAReversed() const = 0;
  virtual uint64_t WordB() const = 0;
  virtual uint64_t WordBReversed() const = 0;
  virtual void ResetBits() = 0;
  virtual int PendingBits() const = 0;
  virtual void SetPhaseLengths(int write, int read, int latency) = 0;
  virtual int LastKind() = 0;
  virtual int LastKindMirrored() = 0;
  virtual void RestartPhases() = 0;

  int WordSize() const { return wordSize_; }
  void SetWordSize(int bits) { wordSize_ = bits; }
  int64_t WordStartTime() const { return wordStart_; }
  int64_t WordEndTime() const { return wordEnd_; }
  void SetLastClockLevel(bool level) { lastClock_ = level; }
  bool ClockLevel() const { return Bit(clockChannel_); }

 protected:
  bool Bit(int channel) const {
    return channel >= 0 && channel < 128 && ((sample_[channel >> 3] >> (channel & 7)) & 1) != 0;
  }
  // MSB first: the first bit ends up the most significant of the W bits.
  uint64_t Shift(uint64_t reg, bool bit) const {
    if (msbFirst_) return (reg << 1) | uint64_t(bit);
    return (reg >> 1) | (uint64_t(bit) << (wordSize_ - 1));
  }
  static uint64_t Reverse(uint64_t value, int bits) {
    uint64_t out = 0;
    for (int i = 0; i < bits && i < 64; ++i) out |= ((value >> i) & 1) << (bits - 1 - i);
    return out;
  }

  int wordSize_;
  int lineCount_ = 1;
  int64_t wordStart_ = 0;
  int64_t wordEnd_ = 0;
  int clockChannel_ = -1;
  bool msbFirst_;
  bool phases_ = false;
  bool externalClock_;
  bool lastClock_ = false;
  int delay_;
  bool levelA_ = true;
  bool levelB_ = true;
  int channelA_ = -1;
  int channelB_ = -1;
  const uint8_t* sample_ = nullptr;
  uint64_t regA_ = 0;
  uint64_t regB_ = 0;
  uint64_t wordA_ = 0;
  uint64_t wordB_ = 0;
  uint16_t countA_ = 0;
  uint16_t countB_ = 0;
  uint16_t writeLength_ = 0;
  uint16_t readLength_ = 0;
  uint16_t latencyLength_ = 0;
  uint16_t writeCount_ = 0;
  uint16_t readCount_ = 0;
  uint16_t latencyCount_ = 0;
  uint8_t phase_ = kWrite;
  uint8_t rememberedPhase_ = kWrite;
};
