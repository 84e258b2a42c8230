#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ClockedBitReader.h"
#include "cTrWave.h"

namespace {

// Channel 0 chip select, 1 clock, 2 data; one run per change.
class Lines {
 public:
  struct Run {
    int64_t at;
    uint8_t levels;
  };
  explicit Lines(uint8_t initial) { runs_.push_back({0, initial}); }
  // Sets the lines given by mask to the levels given by value, at now.
  void Put(uint8_t mask, uint8_t value) {
    const uint8_t levels = uint8_t((runs_.back().levels & ~mask) | (value & mask));
    if (runs_.back().at == now_)
      runs_.back().levels = levels;
    else
      runs_.push_back({now_, levels});
  }
  void Wait(int64_t n) { now_ += n; }
  // One clock pulse with data set before the rising edge; the rise's time.
  int64_t Pulse(bool bit) {
    Put(6, bit ? 4 : 0);
    Wait(5);
    Put(2, 2);
    const int64_t rise = now_;
    Wait(10);
    Put(2, 0);
    Wait(5);
    return rise;
  }
  void Bind(_PLUGINCFG& cfg) {
    end_ = now_ + 10;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &Lines::Lookup;
    cfg.rangePoints[0] = end_;
    cfg.lastSample = end_;
    cfg.sampleRate = 100000000;
    current_ = this;
  }
  int64_t End() const { return end_; }

  static int64_t Lookup(int64_t sample, void* out) {
    const auto& runs = current_->runs_;
    auto it =
        std::upper_bound(runs.begin(), runs.end(), sample, [](int64_t s, const Run& r) { return s < r.at; });
    if (it == runs.begin()) ++it;
    std::memset(out, 0, 16);
    static_cast<uint8_t*>(out)[0] = (it - 1)->levels;
    if (it == runs.end()) return sample < current_->end_ ? current_->end_ : -1;
    return it->at;
  }

 private:
  static inline Lines* current_ = nullptr;
  std::vector<Run> runs_;
  int64_t now_ = 10;
  int64_t end_ = 0;
};

struct GroupSetup {
  int wordLength = 8;
  bool msbFirst = true;
  bool rising = true;
  bool falling = false;
  bool startRising = true;
  bool hasChipSelect = true;
  bool activeHigh = false;
};

class BitReader {
 public:
  BitReader(Lines& lines, const GroupSetup& s) : reader_(&cfg_) {
    lines.Bind(cfg_);
    reader_.SetGroupMode(true);
    reader_.SetGroupCount(1);
    reader_.SetWordLength(0, s.wordLength);
    reader_.SetClock(0, 1, s.rising, s.falling, s.startRising);
    reader_.SetChipSelect(0, 0, s.activeHigh, s.hasChipSelect);
    const int32_t data = 2;
    reader_.SetDataChannels(0, &data, 1);
    reader_.SetMsbFirst(0, s.msbFirst);
    reader_.Open(&wave_, 0, lines.End());
  }
  void Run() {
    while (reader_.Step()) {
    }
  }
  ClockedBitReader& operator*() { return reader_; }
  ClockedBitReader* operator->() { return &reader_; }

 private:
  _PLUGINCFG cfg_;
  cTrWave wave_;
  ClockedBitReader reader_;
};

TEST(ClockedBitReader, WordsOfAFrame) {
  struct Case {
    const char* name;
    GroupSetup setup;
    std::vector<int> bits;
    bool complete;
    uint64_t word;
    size_t positions;
  };
  const Case cases[] = {
      {"eight bits, most significant first", {}, {1, 1, 0, 0, 0, 0, 0, 1}, true, 0xC1, 8},
      {"a ninth bit keeps the last eight", {}, {1, 1, 0, 0, 0, 0, 0, 1, 1}, true, 0x83, 9},
      {"least significant first", {8, false}, {1, 1, 0, 0, 0, 0, 0, 1}, true, 0x83, 8},
      {"least significant first, a ninth bit is dropped",
       {8, false},
       {1, 1, 0, 0, 0, 0, 0, 1, 1},
       true,
       0x83,
       9},
      {"seven of eight bits", {}, {1, 0, 1, 0, 1, 0, 1}, false, 0x55, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines(1);  // chip select released (high)
    lines.Put(1, 0);
    lines.Wait(5);
    std::vector<int64_t> rises;
    for (int bit : c.bits) rises.push_back(lines.Pulse(bit));
    lines.Put(1, 1);
    BitReader r(lines, c.setup);
    r.Run();
    EXPECT_EQ(r->IsWordComplete(0), c.complete);
    std::vector<int64_t> positions;
    EXPECT_EQ(r->TakeWord(0, &positions, true, true), c.word);
    EXPECT_EQ(positions, std::vector<int64_t>(rises.begin(), rises.begin() + long(c.positions)));
    EXPECT_FALSE(r->IsWordComplete(0)) << "reset by the take";
  }
}

TEST(ClockedBitReader, FrameBoundsAndStartEdges) {
  // Both edges sampled, words starting on the rising edge: a falling edge
  // before the frame's first rising edge adds no bit.
  {
    Lines lines(1 | 2);  // clock high while released
    lines.Put(1, 0);
    lines.Wait(5);
    lines.Put(2, 0);  // falling edge first
    lines.Wait(5);
    lines.Pulse(true);
    lines.Put(1, 1);
    GroupSetup s;
    s.falling = true;
    BitReader r(lines, s);
    r.Run();
    std::vector<int64_t> positions;
    r->TakeWord(0, &positions, true, true);
    EXPECT_EQ(positions.size(), 2u) << "the rising and the falling edge of the pulse";
  }
  // A clock edge in the same transition as the release adds no bit; the
  // frame end is that transition.
  {
    Lines lines(1);
    lines.Put(1, 0);
    lines.Wait(5);
    lines.Pulse(true);
    lines.Put(6, 4);
    lines.Wait(5);
    lines.Put(1 | 2, 1 | 2);
    const int64_t release = 30;
    BitReader r(lines, {});
    bool activeSeen = false;
    while (r->Step()) activeSeen |= r->IsFrameActive(0);
    EXPECT_TRUE(activeSeen);
    EXPECT_FALSE(r->IsFrameActive(0));
    std::vector<int64_t> positions;
    r->TakeWord(0, &positions, true, true);
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(r->TakeFrameEndTime(0, true), release + 10);
    EXPECT_EQ(r->TakeFrameEndTime(0, false), 0) << "cleared";
  }
  // No chip select: the whole range is one frame.
  {
    Lines lines(1);
    for (int k = 0; k < 4; ++k) lines.Pulse(k & 1);
    GroupSetup s;
    s.hasChipSelect = false;
    s.wordLength = 4;
    BitReader r(lines, s);
    r.Run();
    EXPECT_TRUE(r->IsFrameActive(0));
    EXPECT_EQ(r->TakeWord(0, nullptr, false, true), 0x5u);
  }
}

TEST(ClockedBitReader, ClockStatisticsOfAFrame) {
  Lines lines(1);
  lines.Put(1, 0);
  lines.Wait(5);
  for (int k = 0; k < 6; ++k) lines.Pulse(true);
  BitReader r(lines, {});
  r.Run();
  const ClockStats* stats = r->Stats(0);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->periodSamples, 20);
  EXPECT_EQ(stats->periodPs, 200000u) << "20 samples at 100 MHz";
  EXPECT_EQ(stats->frequencyHz, 5000000u);
  EXPECT_EQ(stats->highSamples, 10);
  EXPECT_EQ(stats->lowSamples, 10);
}

TEST(ClockedBitReader, RefusesGroupsItDoesNotHave) {
  Lines lines(1);
  lines.Pulse(true);
  _PLUGINCFG cfg;
  lines.Bind(cfg);
  ClockedBitReader off(&cfg);
  EXPECT_FALSE(off.SetGroupCount(1)) << "group mode off";
  EXPECT_FALSE(off.SetWordLength(0, 8));
  EXPECT_FALSE(off.Step());

  ClockedBitReader r(&cfg);
  r.SetGroupMode(true);
  ASSERT_TRUE(r.SetGroupCount(1));
  EXPECT_FALSE(r.SetWordLength(1, 8));
  EXPECT_FALSE(r.SetClock(-1, 1, true, false, true));
  EXPECT_FALSE(r.SetMsbFirst(2, true));
  EXPECT_FALSE(r.IsFrameActive(1));
  std::vector<int64_t> positions = {7};
  EXPECT_EQ(r.TakeWord(3, &positions, true, true), 0u);
  EXPECT_EQ(positions, std::vector<int64_t>{7}) << "untouched";
  EXPECT_EQ(r.TakeFrameEndTime(1, true), 0);
  EXPECT_EQ(r.TakeFrameEndTime(-1, true), 0);
  EXPECT_EQ(r.Stats(1), nullptr);
}

// Least significant first, a word longer than the accumulator: bits past
// the 64th are dropped, not shifted out of range (the sanitizer build
// catches the shift).
TEST(ClockedBitReader, LongWordsLeastSignificantFirst) {
  Lines lines(1);
  lines.Put(1, 0);
  lines.Wait(5);
  for (int k = 0; k < 70; ++k) lines.Pulse(k < 64 ? (k % 2) : 1);
  GroupSetup s;
  s.msbFirst = false;
  s.wordLength = 64;
  BitReader r(lines, s);
  r.Run();
  EXPECT_TRUE(r->IsWordComplete(0));
  EXPECT_EQ(r->TakeWord(0, nullptr, false, true), 0xAAAAAAAAAAAAAAAAull);
}

}  // namespace
