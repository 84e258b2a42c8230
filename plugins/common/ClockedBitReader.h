#pragma once

#include <cstdint>
#include <vector>

#include "DecoderPluginApi.h"

class cTrWave;

// One clocked serial line set of a ClockedBitReader: a clock, an optional
// chip select and the data channels sampled on the chosen clock edges, with
// the word being gathered, the position of each of its bits and the frame
// events (chip-select assertion and release) not yet taken by the owner.
struct BitGroup {
  int32_t clockChannel = 0;
  int32_t chipSelectChannel = 0;
  std::vector<int32_t> dataChannels;
  int32_t dataChannelCount = 0;
  int32_t wordLength = 0;
  int32_t bitsTaken = 0;
  uint8_t wordComplete = 0;
  uint8_t sampleRising = 0;
  uint8_t sampleFalling = 0;
  uint8_t hasChipSelect = 0;
  uint8_t chipSelectActiveHigh = 0;
  uint8_t chipSelectActiveLow = 0;
  uint8_t msbFirst = 0;
  uint8_t wordsStartRising = 0;
  uint64_t accumulator = 0;
  std::vector<int64_t> bitPositions;
  uint8_t clockNow = 0;
  uint8_t clockBefore = 0;
  uint8_t chipSelectNow = 0;
  uint8_t chipSelectBefore = 0;
  std::vector<uint8_t> dataNow;
  std::vector<uint8_t> dataBefore;
  uint8_t frameActive = 0;
  uint8_t wordInProgress = 0;
  uint64_t wordMask = 0;
  uint8_t frameStartEvent = 0;
  uint8_t frameEndEvent = 0;
  int64_t frameStartPosition = 0;
  int64_t frameEndPosition = 0;
};

// The clock of one group, measured over the edges of its current frame.
struct ClockStats {
  uint64_t frequencyHz = 0;
  uint64_t frequencyAverageHz = 0;
  uint64_t periodPs = 0;
  uint64_t periodAveragePs = 0;
  int64_t periodSamples = 0;
  uint64_t periodAverageSamples = 0;
  int64_t highPs = 0;
  int64_t lowPs = 0;
  int64_t highSamples = 0;
  int64_t lowSamples = 0;
  uint64_t periodsAveraged = 0;
  int64_t lastRise = 0;
  int64_t lastFall = 0;
  uint8_t riseSeen = 0;
  uint8_t fallSeen = 0;
  uint8_t lastEdgeRising = 0;
  int32_t edgeCounter = 0;
};

// Turns the waveform of clocked serial lines into bits, transition by
// transition. Each group samples its data channels on its clock edges while
// its chip select is asserted, gathers them into words of its length and
// records where its frames begin and end. The owner steps the reader and
// takes words and frame ends as they come.
class ClockedBitReader {
 public:
  explicit ClockedBitReader(const _PLUGINCFG* config);
  ClockedBitReader(const ClockedBitReader&) = delete;
  ClockedBitReader& operator=(const ClockedBitReader&) = delete;

  // Without group mode every setter and query refuses.
  void SetGroupMode(bool on) { groupMode_ = on ? 1 : 0; }

  bool SetGroupCount(int count);
  bool SetWordLength(int group, int length);
  bool SetClock(int group, int channel, bool sampleRising, bool sampleFalling, bool wordsStartRising);
  bool SetChipSelect(int group, int channel, bool activeHigh, bool hasChipSelect);
  bool SetDataChannels(int group, const int32_t* channels, int count);
  bool SetMsbFirst(int group, bool msbFirst);

  // Opens the waveform reader (kept, not owned) on [start, end].
  bool Open(cTrWave* reader, int64_t start, int64_t end);
  // One transition; false once the waveform has none left.
  bool Step();

  bool IsFrameActive(int group) const;
  bool IsWordComplete(int group) const;
  // The accumulated bits and their positions; 0 with positions untouched
  // when the group does not exist or, without force, no word is complete.
  uint64_t TakeWord(int group, std::vector<int64_t>* positions, bool force, bool reset);
  void ResetWord(int group);
  // Where the group's last frame ended (0 for an unknown group).
  int64_t TakeFrameEndTime(int group, bool clear);
  void UpdateClockStats(int group);

  const ClockStats* Stats(int group) const;
  int GroupCount() const { return int(groups_.size()); }
  int64_t Position() const { return position_; }

 private:
  bool Valid(int group) const { return groupMode_ && group >= 0 && group < int(groups_.size()); }
  void SampleEdge(BitGroup& g, bool rising);

  const _PLUGINCFG* config_;
  cTrWave* reader_ = nullptr;
  int64_t start_ = 0;
  int64_t end_ = 0;
  int64_t position_ = 0;
  uint8_t groupMode_ = 0;
  std::vector<BitGroup> groups_;
  std::vector<ClockStats> stats_;
  uint8_t sample_[16] = {};
};
