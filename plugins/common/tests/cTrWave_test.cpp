#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cTrWave.h"
#include "cTrWaveLive.h"

namespace {

// A capture as the host sees it: time stamps (in samples) and one 16-byte
// sample per record. The lookup answers like the host: the state at a
// sample and the sample of the next record.
struct Record {
  int64_t time;
  uint8_t bytes[16];
};
std::vector<Record> Capture;
int LookupCalls = 0;

int64_t lookup(int64_t sample, void* out) {
  ++LookupCalls;
  auto it = std::upper_bound(Capture.begin(), Capture.end(), sample,
                             [](int64_t s, const Record& r) { return s < r.time; });
  const size_t g = it == Capture.begin() ? 0 : size_t(it - Capture.begin()) - 1;
  std::memcpy(out, Capture[g].bytes, 16);
  return g + 1 < Capture.size() ? Capture[g + 1].time : -1;
}

void addRecord(int64_t time, uint8_t byte0, uint8_t byte1 = 0) {
  Record r{time, {}};
  r.bytes[0] = byte0;
  r.bytes[1] = byte1;
  Capture.push_back(r);
}

// Channel 0 toggles after each width, starting low at time 0.
void pulseTrain(const std::vector<int>& widths) {
  Capture.clear();
  int64_t t = 0;
  uint8_t v = 0;
  addRecord(0, 0);
  for (int w : widths) {
    t += w;
    v ^= 1;
    addRecord(t, v);
  }
}

_PLUGINCFG makeConfig(int64_t rate = 100000000) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.size = kPluginCfgSize;
  cfg.lookupSample = lookup;
  cfg.sampleRate = rate;
  cfg.firstSample = Capture.front().time;
  cfg.lastSample = Capture.back().time + 100;
  cfg.rangePoints[kRangeLastSample] = cfg.lastSample;
  return cfg;
}

std::vector<int64_t> walk(cTrWave& wave) {
  std::vector<int64_t> times;
  uint8_t s[16];
  wave.GetSampleAt(wave.StartTime(), s);
  int64_t t = 0;
  while (wave.NextTransition(&t, s)) times.push_back(t);
  return times;
}

TEST(cTrWave, WalksExactlyTheChangesOfTheSelectedChannels) {
  Capture.clear();
  // Channel 0 changes at 5 and 30; channel 9 (byte 1) alone at 12 and 20.
  addRecord(0, 0);
  addRecord(5, 1);
  addRecord(12, 1, 2);
  addRecord(20, 1, 0);
  addRecord(30, 0, 0);
  _PLUGINCFG cfg = makeConfig();
  cTrWave wave;
  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
  wave.ClearChannels();
  wave.AddChannel(0);
  EXPECT_EQ(walk(wave), (std::vector<int64_t>{5, 30}));

  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);  // all channels again
  EXPECT_EQ(walk(wave), (std::vector<int64_t>{5, 12, 20, 30}));

  // The end is reported once: the next call is false with the range end.
  int64_t t = -5;
  uint8_t s[16];
  EXPECT_FALSE(wave.NextTransition(&t, s));
  EXPECT_EQ(t, cfg.lastSample);
  EXPECT_FALSE(wave.NextTransition(&t, nullptr));
}

TEST(cTrWave, ClampsTheRangeAndReadsBeforeTheStartAsTheStart) {
  pulseTrain({10, 10, 10});
  _PLUGINCFG cfg = makeConfig();
  cfg.firstSample = 3;
  cTrWave wave;
  wave.SetTimeRange(&cfg, -50, 1 << 30, 7, 9);
  EXPECT_EQ(wave.StartTime(), 3);
  EXPECT_EQ(wave.EndTime(), cfg.lastSample);
  EXPECT_EQ(wave.OptionByte(), 7);
  EXPECT_EQ(wave.OptionWord(), 9);
  cfg.lastSample = 0;  // no last sample: the first range point bounds it
  cfg.rangePoints[kRangeLastSample] = 25;
  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
  EXPECT_EQ(wave.EndTime(), 25);

  uint8_t s[16];
  EXPECT_TRUE(wave.GetSampleAt(-100, s));  // read at the start (3): low, next change 10
  EXPECT_EQ(wave.Position(), 10);
  EXPECT_EQ(s[0], 0);
  EXPECT_FALSE(wave.GetSampleAt(26, s));
  EXPECT_FALSE(wave.PeekSampleAt(26, s));
  EXPECT_FALSE(wave.GetSampleAt(5, nullptr));

  EXPECT_TRUE(wave.PeekSampleAt(15, s));  // peeking does not move the reader
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(wave.Position(), 10);
  int64_t t = 0;
  ASSERT_TRUE(wave.NextTransition(&t, s));
  EXPECT_EQ(t, 10);
}

TEST(cTrWave, LastChangeBeforeTheEndOfDataIsStillDelivered) {
  pulseTrain({10});
  _PLUGINCFG cfg = makeConfig();
  cTrWave wave;
  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
  uint8_t s[16];
  EXPECT_TRUE(wave.GetSampleAt(0, s));
  int64_t t = 0;
  EXPECT_TRUE(wave.NextTransition(&t, s));
  EXPECT_EQ(t, 10);
  EXPECT_EQ(s[0], 1);
  EXPECT_FALSE(wave.NextTransition(&t, s));
  EXPECT_EQ(t, wave.EndTime());
}

TEST(cTrWave, GlitchMergeSkipsOneSamplePulsesOnlyAtHighRates) {
  // Channel 0: a one-sample pulse at 10, then a real change at 20.
  Capture.clear();
  addRecord(0, 0);
  addRecord(10, 1);
  addRecord(11, 0);
  addRecord(20, 1);
  for (int64_t rate : {int64_t(200000000), int64_t(199999999)}) {
    _PLUGINCFG cfg = makeConfig(rate);
    cTrWave wave;
    wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
    wave.ClearChannels();
    wave.AddChannel(0);
    wave.SetGlitchMerge(true, 0);
    const std::vector<int64_t> expected =
        rate >= 200000000 ? std::vector<int64_t>{11, 20} : std::vector<int64_t>{10, 11, 20};
    EXPECT_EQ(walk(wave), expected) << rate;
  }
}

int64_t StuckAt = -1;
int64_t liveLookup(void*, int64_t sample, void* out) {
  ++LookupCalls;
  if (sample == StuckAt) {  // the live data has not moved past this sample
    lookup(sample, out);
    return sample;
  }
  return lookup(sample, out);
}

TEST(cTrWaveLive, StepsForwardWhenTheLiveLookupDoesNotAdvance) {
  pulseTrain({10, 10, 10});
  _PLUGINCFG cfg = makeConfig();
  int handle = 0;
  cfg.liveHandle = &handle;
  cfg.listPosition = liveLookup;
  cfg.lookupSample = nullptr;
  StuckAt = 12;
  Capture.insert(Capture.begin() + 2, Record{12, {1}});  // same state as at 10
  cTrWaveLive wave;
  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
  LookupCalls = 0;
  const std::vector<int64_t> times = walk(wave);
  EXPECT_EQ(times, (std::vector<int64_t>{10, 20, 30}));
  EXPECT_LT(LookupCalls, 20);
  StuckAt = -1;
}

TEST(cTrWave, MaskedCompareIgnoresOtherChannelsButReportsTheLaterChange) {
  Capture.clear();
  addRecord(0, 0x00);
  addRecord(4, 0x80);  // channel 7 only
  addRecord(9, 0x81);  // channel 0
  _PLUGINCFG cfg = makeConfig();
  cTrWave wave;
  wave.SetTimeRange(&cfg, 0, 1000, 0, 0);
  wave.ClearChannels();
  wave.AddChannel(0);
  uint8_t s[16];
  wave.GetSampleAt(0, s);
  int64_t t = 0;
  ASSERT_TRUE(wave.NextTransition(&t, s));
  EXPECT_EQ(t, 9);
  EXPECT_TRUE(cTrWave::ChannelBit(s, 0));
}

std::vector<int> repeat(const std::vector<int>& pattern, int times) {
  std::vector<int> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

TEST(cTrWave, EstimatorsFindTheBitWidthAndPeriod) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    uint32_t width;
    double period;
  };
  const Case cases[] = {
      {"uniform", repeat({10}, 50), 10, 10},
      {"multiples", repeat({7, 14, 21, 7, 7, 14}, 10), 7, 7},
      {"jitter", repeat({10, 11, 10, 9, 10, 11}, 10), 10, 61.0 / 6},
      // A shorter width seen far less often loses to the common one.
      {"slow edges", repeat({18, 18, 18, 16, 36}, 10), 18, 18},
      {"no rival", repeat({16, 16, 16, 32}, 10), 16, 16},
      {"single interval", {10}, 0, 0},
      {"no change", {}, 0, 0},
  };
  for (const Case& c : cases) {
    pulseTrain(c.widths);
    _PLUGINCFG cfg = makeConfig();
    cTrWave wave;
    wave.SetTimeRange(&cfg, 0, 1 << 20, 0, 0);
    EXPECT_EQ(wave.EstimateBitWidth(0), c.width) << c.name;
    if (c.width != 0) {
      EXPECT_EQ(wave.Position(), wave.StartTime()) << c.name << ": rewound";
    }
    EXPECT_DOUBLE_EQ(wave.EstimateBitPeriod(0), c.period) << c.name;
  }
}

TEST(cTrWave, BitWidthToleranceGroupsNearbyWidths) {
  // 100 MHz / 25 MHz = tolerance 4: 20 and 23 share a cluster.
  pulseTrain(repeat({20, 23, 20, 40}, 10));
  _PLUGINCFG cfg = makeConfig();
  cTrWave wave;
  wave.SetTimeRange(&cfg, 0, 1 << 20, 0, 0);
  // Cluster {20, 23}: 30 widths, sum 630 -> 21; refined over (14, 27): 21
  // (first interval 20, weighted 20) -> 20.
  EXPECT_EQ(wave.EstimateBitWidthTol(0, 25000000), 20u);
}

TEST(cTrWave, PairIntervalAndTwoChannelWidths) {
  // A differential pair: channel 0 and channel 1 opposite, bits of 8.
  Capture.clear();
  int64_t t = 0;
  addRecord(0, 0b10);
  const int widths[] = {8, 8, 16, 8, 8, 8, 16, 8};
  uint8_t a = 0;
  for (int w : widths) {
    t += w;
    a ^= 1;
    addRecord(t, uint8_t(a | (a ? 0 : 0b10)));
  }
  _PLUGINCFG cfg = makeConfig();
  cTrWave wave;
  wave.SetTimeRange(&cfg, 0, 1 << 20, 0, 0);
  EXPECT_EQ(wave.EstimatePairInterval(0, 1), 8u);
  EXPECT_EQ(wave.Position(), wave.StartTime());

  const int channels[2] = {0, 1};
  double out[2] = {-1, -1};
  wave.EstimateBitWidths2(channels, out);
  EXPECT_DOUBLE_EQ(out[0], 8);
  EXPECT_DOUBLE_EQ(out[1], 8);

  pulseTrain({});  // no change at all: out untouched
  cfg = makeConfig();
  wave.SetTimeRange(&cfg, 0, 1 << 20, 0, 0);
  out[0] = out[1] = -1;
  wave.EstimateBitWidths2(channels, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(wave.EstimatePairInterval(0, 1), 0u);
}

// The walk compares and masks whole words; what it hands back must be what a
// byte-by-byte walk gives: the same times and the same sixteen bytes (masked
// up to the first changed byte, as read after it), glitch merging or not.
struct ModelWalk {
  const _PLUGINCFG* cfg;
  int64_t end;
  int64_t position = 0, change = 0;
  uint8_t mask[16] = {}, last[16] = {};
  bool merge = false;
  int mergeChannel = 0;

  int64_t look(int64_t t, uint8_t* s) const { return cfg->lookupSample(t, s); }
  void start(int64_t t, uint8_t* s) {
    position = change = look(t, s);
    for (int i = 0; i < 16; ++i) last[i] = s[i] & mask[i];
  }
  bool next(int64_t* time, uint8_t* s) {
    if (position >= end || position == -1) {
      *time = position;
      return false;
    }
    change = position;
    position = look(position, s);
    while (position != -1) {
      int i = 0;
      for (; i < 16; ++i) {
        s[i] &= mask[i];
        if (s[i] != last[i]) break;
      }
      if (i == 16) {
        change = position;
        position = look(position, s);
        continue;
      }
      if (!merge) break;
      for (int k = i + 1; k < 16; ++k) s[k] &= mask[k];
      if (position - change > 1) break;
      uint8_t after[16];
      look(position, after);
      if (cTrWave::ChannelBit(s, mergeChannel) == cTrWave::ChannelBit(after, mergeChannel)) break;
      change = position;
      std::memcpy(last, s, 16);
      position = look(position, s);
    }
    for (int i = 0; i < 16; ++i) last[i] = s[i] & mask[i];
    if (position == -1) position = end;
    *time = change;
    return position != -1;
  }
};

TEST(cTrWave, WordWalkHandsBackWhatAByteWalkDoes) {
  uint32_t seed = 12345;
  auto random = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const std::vector<std::vector<int>> channelSets = {{0}, {0, 1}, {7, 8}, {3, 70}, {127}, {12, 64, 100}};
  for (bool merge : {false, true}) {
    for (const std::vector<int>& channels : channelSets) {
      Capture.clear();
      int64_t t = 0;
      for (int r = 0; r < 400; ++r) {
        Record rec{t, {}};
        // Few bits move per record, some of them on the selected channels.
        if (r > 0) std::memcpy(rec.bytes, Capture.back().bytes, 16);
        for (int flips = int(random() % 3); flips >= 0; --flips) {
          const int bit = random() % 2 ? channels[random() % channels.size()] : int(random() % 128);
          rec.bytes[bit >> 3] ^= uint8_t(1u << (bit & 7));
        }
        Capture.push_back(rec);
        t += 1 + random() % 3;
      }
      _PLUGINCFG cfg = makeConfig(200000000);
      cTrWave wave;
      wave.SetTimeRange(&cfg, 0, t + 10, 0, 0);
      wave.ClearChannels();
      ModelWalk model{&cfg, wave.EndTime()};
      for (int c : channels) {
        wave.AddChannel(c);
        model.mask[c >> 3] |= uint8_t(1u << (c & 7));
      }
      wave.SetGlitchMerge(merge, channels[0]);
      model.merge = merge;
      model.mergeChannel = channels[0];
      uint8_t a[16], b[16];
      wave.GetSampleAt(0, a);
      model.start(0, b);
      for (int step = 0; step < 1000; ++step) {
        int64_t ta = 0, tb = 0;
        const bool moreA = wave.NextTransition(&ta, a);
        const bool moreB = model.next(&tb, b);
        ASSERT_EQ(moreA, moreB) << step;
        ASSERT_EQ(ta, tb) << step;
        ASSERT_EQ(std::vector<uint8_t>(a, a + 16), std::vector<uint8_t>(b, b + 16))
            << "step " << step << " merge " << merge << " channel " << channels[0];
        if (!moreA) break;
      }
    }
  }
}

}  // namespace
