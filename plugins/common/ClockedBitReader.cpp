#include "ClockedBitReader.h"

#include "cTrWave.h"

namespace {

uint8_t Level(const uint8_t* sample, int channel) { return cTrWave::ChannelBit(sample, channel) ? 1 : 0; }

uint64_t LowMask(int bits) {
  if (bits <= 0) return 0;
  return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

}  // namespace

ClockedBitReader::ClockedBitReader(const _PLUGINCFG* config) : config_(config) {}

bool ClockedBitReader::SetGroupCount(int count) {
  if (!groupMode_ || count < 0) return false;
  groups_.clear();
  groups_.resize(size_t(count));
  stats_.assign(size_t(count), ClockStats());
  return true;
}

bool ClockedBitReader::SetWordLength(int group, int length) {
  if (!Valid(group)) return false;
  BitGroup& g = groups_[size_t(group)];
  g.wordLength = length;
  g.wordMask = LowMask(length);
  return true;
}

bool ClockedBitReader::SetClock(int group, int channel, bool sampleRising, bool sampleFalling,
                                bool wordsStartRising) {
  if (!Valid(group)) return false;
  BitGroup& g = groups_[size_t(group)];
  g.clockChannel = channel;
  g.sampleRising = sampleRising;
  g.sampleFalling = sampleFalling;
  g.wordsStartRising = wordsStartRising;
  g.clockNow = g.clockBefore = 0;
  return true;
}

bool ClockedBitReader::SetChipSelect(int group, int channel, bool activeHigh, bool hasChipSelect) {
  if (!Valid(group)) return false;
  BitGroup& g = groups_[size_t(group)];
  g.chipSelectChannel = channel;
  g.chipSelectActiveHigh = activeHigh;
  g.chipSelectActiveLow = !activeHigh;
  g.hasChipSelect = hasChipSelect;
  g.chipSelectNow = g.chipSelectBefore = 0;
  g.frameStartEvent = g.frameEndEvent = 0;
  g.frameStartPosition = g.frameEndPosition = 0;
  return true;
}

bool ClockedBitReader::SetDataChannels(int group, const int32_t* channels, int count) {
  if (!Valid(group) || count < 0 || (count > 0 && !channels)) return false;
  BitGroup& g = groups_[size_t(group)];
  g.dataChannels.assign(channels, channels + count);
  g.dataChannelCount = count;
  g.wordComplete = 0;
  g.accumulator = 0;
  g.msbFirst = 0;
  return true;
}

bool ClockedBitReader::SetMsbFirst(int group, bool msbFirst) {
  if (!Valid(group)) return false;
  groups_[size_t(group)].msbFirst = msbFirst;
  return true;
}

bool ClockedBitReader::Open(cTrWave* reader, int64_t start, int64_t end) {
  if (!groupMode_ || !reader) return false;
  reader_ = reader;
  start_ = start;
  end_ = end;
  reader_->SetTimeRange(config_, start, end, 0, 0);
  // Only changes of our own lines are transitions worth a step.
  reader_->ClearChannels();
  for (const BitGroup& g : groups_) {
    reader_->AddChannel(g.clockChannel);
    if (g.hasChipSelect) reader_->AddChannel(g.chipSelectChannel);
    for (int32_t c : g.dataChannels) reader_->AddChannel(c);
  }
  position_ = reader_->StartTime();
  reader_->GetSampleAt(position_, sample_);
  for (size_t k = 0; k < groups_.size(); ++k) {
    BitGroup& g = groups_[k];
    g.clockNow = g.clockBefore = Level(sample_, g.clockChannel);
    if (g.hasChipSelect) {
      g.chipSelectNow = g.chipSelectBefore = Level(sample_, g.chipSelectChannel);
      // A frame already asserted when the range begins is decoded from its
      // first start edge on, as if it had begun with the range.
      const bool asserted = g.chipSelectActiveHigh ? g.chipSelectNow : !g.chipSelectNow;
      g.frameActive = asserted;
      g.frameStartPosition = asserted ? position_ : 0;
    } else {
      g.frameActive = 1;
    }
    g.wordInProgress = 0;
    g.dataNow.assign(g.dataChannels.size(), 0);
    for (size_t d = 0; d < g.dataChannels.size(); ++d) g.dataNow[d] = Level(sample_, g.dataChannels[d]);
    g.dataBefore = g.dataNow;
    g.bitsTaken = 0;
    stats_[k] = ClockStats();
  }
  return true;
}

void ClockedBitReader::SampleEdge(BitGroup& g, bool rising) {
  if (!g.wordInProgress) {
    if (rising != bool(g.wordsStartRising)) return;
    g.wordInProgress = 1;
  }
  g.bitPositions.push_back(position_);
  for (uint8_t level : g.dataNow) {
    if (g.msbFirst) {
      g.accumulator = (g.accumulator << 1) | level;
    } else if (g.bitsTaken < 64) {
      g.accumulator |= uint64_t(level) << g.bitsTaken;
    }
    // Least significant first, a bit beyond the 64th has no place: dropped.
    ++g.bitsTaken;
  }
  if (g.bitsTaken >= g.wordLength) {
    g.wordComplete = 1;
    g.accumulator &= g.wordMask;
  }
}

bool ClockedBitReader::Step() {
  if (!groupMode_ || !reader_) return false;
  int64_t time = position_;
  if (!reader_->NextTransition(&time, sample_)) return false;
  position_ = time;
  for (size_t k = 0; k < groups_.size(); ++k) {
    BitGroup& g = groups_[k];
    g.clockNow = Level(sample_, g.clockChannel);
    if (g.hasChipSelect) g.chipSelectNow = Level(sample_, g.chipSelectChannel);
    for (size_t d = 0; d < g.dataChannels.size(); ++d) g.dataNow[d] = Level(sample_, g.dataChannels[d]);

    const bool clockRising = g.clockNow && !g.clockBefore;
    const bool clockFalling = !g.clockNow && g.clockBefore;
    if (g.hasChipSelect) {
      const bool csRising = g.chipSelectNow && !g.chipSelectBefore;
      const bool csFalling = !g.chipSelectNow && g.chipSelectBefore;
      const bool toActive = g.chipSelectActiveHigh ? csRising : csFalling;
      const bool toIdle = g.chipSelectActiveHigh ? csFalling : csRising;
      if (toActive) {
        g.frameActive = 1;
        g.frameStartEvent = 1;
        g.frameStartPosition = position_;
        stats_[k] = ClockStats();
        g.wordInProgress = 0;
      } else if (toIdle) {
        g.frameActive = 0;
        g.frameEndEvent = 1;
        g.frameEndPosition = position_;
      }
    } else {
      g.frameActive = 1;
    }

    if (g.frameActive) {
      if (clockRising && g.sampleRising) SampleEdge(g, true);
      if (clockFalling && g.sampleFalling) SampleEdge(g, false);
    }

    if (g.wordInProgress) {
      ClockStats& s = stats_[k];
      if (clockRising) {
        s.lastEdgeRising = 1;
        s.riseSeen = 1;
        s.lastRise = position_;
        UpdateClockStats(int(k));
        s.fallSeen = 0;
      } else if (clockFalling) {
        s.lastEdgeRising = 0;
        s.fallSeen = 1;
        s.lastFall = position_;
        UpdateClockStats(int(k));
        s.riseSeen = 0;
      }
    }

    g.clockBefore = g.clockNow;
    g.dataBefore = g.dataNow;
    if (g.hasChipSelect) g.chipSelectBefore = g.chipSelectNow;
  }
  return true;
}

bool ClockedBitReader::IsFrameActive(int group) const {
  return Valid(group) && groups_[size_t(group)].frameActive;
}

bool ClockedBitReader::IsWordComplete(int group) const {
  return Valid(group) && groups_[size_t(group)].wordComplete;
}

uint64_t ClockedBitReader::TakeWord(int group, std::vector<int64_t>* positions, bool force, bool reset) {
  if (!Valid(group)) return 0;
  BitGroup& g = groups_[size_t(group)];
  if (!force && !g.wordComplete) return 0;
  const uint64_t word = g.accumulator;
  if (positions) *positions = g.bitPositions;
  if (reset) ResetWord(group);
  return word;
}

void ClockedBitReader::ResetWord(int group) {
  if (!Valid(group)) return;
  BitGroup& g = groups_[size_t(group)];
  g.bitsTaken = 0;
  g.wordComplete = 0;
  g.accumulator = 0;
  g.bitPositions.clear();
}

int64_t ClockedBitReader::TakeFrameEndTime(int group, bool clear) {
  if (!Valid(group)) return 0;
  BitGroup& g = groups_[size_t(group)];
  const int64_t position = g.frameEndPosition;
  if (clear) {
    g.frameEndEvent = 0;
    g.frameEndPosition = 0;
  }
  return position;
}

void ClockedBitReader::UpdateClockStats(int group) {
  if (!Valid(group)) return;
  ClockStats& s = stats_[size_t(group)];
  const int64_t rate = config_ ? config_->sampleRate : 0;
  auto toPs = [rate](int64_t samples) -> uint64_t {
    if (rate <= 0 || samples <= 0) return 0;
    return uint64_t(double(samples) * 1e12 / double(rate));
  };
  ++s.edgeCounter;
  if (s.riseSeen && s.fallSeen) {
    if (!s.lastEdgeRising) {
      s.highSamples = s.lastFall - s.lastRise;
      s.highPs = int64_t(toPs(s.highSamples));
    } else {
      s.lowSamples = s.lastRise - s.lastFall;
      s.lowPs = int64_t(toPs(s.lowSamples));
    }
  }
  if (s.edgeCounter >= 3) {
    s.periodSamples = s.highSamples + s.lowSamples;
    s.periodPs = toPs(s.periodSamples);
    const uint64_t k = s.periodsAveraged;
    s.periodAverageSamples = (s.periodAverageSamples * k + uint64_t(s.periodSamples)) / (k + 1);
    s.periodAveragePs = (s.periodAveragePs * k + s.periodPs) / (k + 1);
    s.frequencyHz = s.periodPs ? uint64_t(1000000000000ull / s.periodPs) : 0;
    s.frequencyAverageHz = s.periodAveragePs ? uint64_t(1000000000000ull / s.periodAveragePs) : 0;
    s.periodsAveraged = k + 1;
    s.edgeCounter = 1;
  }
}

const ClockStats* ClockedBitReader::Stats(int group) const {
  return Valid(group) ? &stats_[size_t(group)] : nullptr;
}
