#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"
#include "SpiNandTableCursor.h"
#include "cResultList.h"
#include "cTrWave.h"

// The SPI NAND decoder: walks CS#, SCK and the four data lines of a capture
// and writes one item per opcode, address, dummy unit, data byte and chip
// deselect, shaped by the command table of the selected device. Each item
// is two entries in each list: words [kind word, value], times [t, t]; the
// kind word holds the kind in bits 0-7, the command row in bits 8-15 and
// the read mode in bits 16-23. A single terminator entry (word 4, the end of
// the range) closes both lists.
class SpiNandAnalysis {
 public:
  enum Kind {
    kOpcode = 0,
    kAddress = 1,
    kDummy = 2,
    kData = 3,
    kEnd = 4,
    kPair = 5,
    kExtraData = 8,
    kStreamData = 9,
  };

  SpiNandAnalysis();
  ~SpiNandAnalysis();
  SpiNandAnalysis(const SpiNandAnalysis&) = delete;
  SpiNandAnalysis& operator=(const SpiNandAnalysis&) = delete;

  // False when there is nothing to decode (no capture, no sample rate).
  bool Decode(_PLUGINCFG* cfg);
  // Writes the report into the host's mapping named at +264.
  void BuildReport(_PLUGINCFG* cfg);

  cResultList32& Words() { return words_; }
  cResultList64& Times() { return times_; }

 private:
  enum State { kStop = -1, kStOpcode, kStPreAddress, kStAddress, kStDummy, kStData, kStTrailing, kStUnknown };
  enum Result { kDone = 0, kEndOfCapture = -1, kCommandEnded = -2 };

  int Step(int state);
  int StateOpcode();
  int StatePreAddress();
  int StateAddress();
  int StateDummy();
  int StateData();
  int StateTrailing();
  int StateUnknown();
  int AfterAddress();

  // Reads units clock edges (-1: one byte) and assembles their bits.
  int ReadUnits(int edgeMode, int line, int units, uint32_t* value, int64_t* firstPosition);
  int ReadPair(uint32_t* value, int64_t* firstPosition);
  // The next transition of the watched lines; handles CS# deselects.
  int NextEdge(bool* sckChanged, bool* rising);
  uint32_t SampleLines(int64_t at, int line);
  bool DeselectAccepted(int64_t at);
  bool Bit(const uint8_t* sample, int line) const { return cTrWave::ChannelBit(sample, channels_[line]); }
  void EndCommand(int64_t at);
  void AppendItem(int kind, int row, uint32_t value, int64_t time);
  const SpiNandCommand& CurrentRow() const { return cursor_.Row(row_); }

  cResultList32 words_;
  cResultList64 times_;
  void* reportHandle_ = nullptr;

  _PLUGINCFG* cfg_ = nullptr;
  cTrWave reader_;
  cTrWave csReader_;  // looks ahead on CS# alone for the deselect check
  SpiNandTableCursor cursor_;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  int64_t position_ = 0;
  uint8_t sample_[cTrWave::kSampleBytes] = {};
  int channels_[6] = {};
  int row_ = 0;
  int bitsPerClock_ = 1;
  int remaining_ = 0;
  int featureAddress_ = -1;
  bool featureTracking_ = false;
  int64_t outputDelay_ = 0;
  int64_t deselectTime_ = 0;
  int rememberedEdge_ = 0;
  int rememberedLine_ = 1;
  bool referHold_ = false;
  bool latchOnRise_ = false;
  bool inCommand_ = false;
  bool lastIsEnd_ = false;
  int64_t addressWordIndex_ = -1;
};
