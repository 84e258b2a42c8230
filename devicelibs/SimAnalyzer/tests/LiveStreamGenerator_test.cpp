#include "LiveStreamGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zqplatform/ByteOrder.h"

// The simulated analyzer's live stream: records of the counter, an
// information record after every 0x1400000 data bytes, the knobs.
namespace {

using simanalyzer::LiveStreamGenerator;
using simanalyzer::LiveStreamSettings;

constexpr uint64_t kSpan = LiveStreamGenerator::kInfoSpacing;

std::vector<uint8_t> Take(LiveStreamGenerator& g, size_t bytes) {
  std::vector<uint8_t> out;
  while (out.size() < bytes && !g.Ended()) {
    const size_t before = out.size();
    g.Produce(out, 1 << 20);
    if (out.size() == before) break;
  }
  return out;
}

bool IsMarker(const uint8_t* p) {
  for (int w = 0; w < 8; ++w)
    if (zqplatform::get32(p + 4 * w) != LiveStreamGenerator::kMarkerWord) return false;
  return true;
}

LiveStreamSettings Unpaced(int channels) {
  LiveStreamSettings s;
  s.channels = channels;
  s.unpaced = true;
  return s;
}

TEST(LiveStreamGenerator, RawRecordsOfEachWidth) {
  struct Case {
    int channels;
    std::vector<uint8_t> first;  // the first record's bytes
    size_t recordBytes;
  };
  // Sample i holds i >> 4: sample 16 is the first 1.
  for (const Case& c : {Case{16, {0, 0, 0, 0}, 4}, Case{64, std::vector<uint8_t>(8, 0), 8},
                        Case{128, std::vector<uint8_t>(16, 0), 16}}) {
    SCOPED_TRACE(c.channels);
    LiveStreamGenerator g(Unpaced(c.channels));
    const std::vector<uint8_t> out = Take(g, 4096);
    ASSERT_GE(out.size(), 4096u);
    EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), out.begin()));
    // The record of sample 16 (16 channels: word 8, samples 16 and 17).
    const size_t at = c.channels == 16 ? 8 * 4 : 16 * c.recordBytes;
    const uint8_t* r = out.data() + at;
    const int lowWord = c.channels == 16 ? 0 : c.channels == 64 ? 1 : 3;
    EXPECT_EQ(zqplatform::get32(r + 4 * lowWord), c.channels == 16 ? 0x00010001u : 1u)
        << "the least significant word comes last";
  }
}

TEST(LiveStreamGenerator, InformationRecordAfterEveryTwentyMiB) {
  LiveStreamGenerator g(Unpaced(16));
  const std::vector<uint8_t> out = Take(g, 2 * (kSpan + 1024) + 100);
  ASSERT_GE(out.size(), 2 * (kSpan + 1024));
  EXPECT_TRUE(IsMarker(out.data() + kSpan));
  EXPECT_TRUE(IsMarker(out.data() + 2 * kSpan + 1024));
  EXPECT_EQ(zqplatform::get32(out.data() + kSpan + 48) & 1, 0u) << "not the end";
  // The data goes on after the record where it left off.
  auto word = [](uint64_t w) {
    return uint32_t(LiveStreamGenerator::SampleValue(2 * w, 16) << 16 |
                    LiveStreamGenerator::SampleValue(2 * w + 1, 16));
  };
  EXPECT_EQ(zqplatform::get32(out.data() + kSpan - 4), word(kSpan / 4 - 1));
  EXPECT_EQ(zqplatform::get32(out.data() + kSpan + 1024), word(kSpan / 4));
}

TEST(LiveStreamGenerator, LateRecordComesTwelveBytesLate) {
  LiveStreamSettings s = Unpaced(128);
  s.lateRecords = true;
  LiveStreamGenerator g(s);
  const std::vector<uint8_t> out = Take(g, kSpan + 2048);
  EXPECT_FALSE(IsMarker(out.data() + kSpan));
  EXPECT_TRUE(IsMarker(out.data() + kSpan + 12));
}

TEST(LiveStreamGenerator, StopEndsWithTheEndBit) {
  LiveStreamGenerator g(Unpaced(16));
  Take(g, 4096);
  g.End();
  const std::vector<uint8_t> out = Take(g, 64u << 20);
  EXPECT_TRUE(g.Ended());
  ASSERT_GE(out.size(), 1024u);
  const uint8_t* last = out.data() + out.size() - 1024;
  EXPECT_TRUE(IsMarker(last));
  EXPECT_EQ(zqplatform::get32(last + 48) & 1, 1u);
  std::vector<uint8_t> more;
  g.Produce(more, 4096);
  EXPECT_TRUE(more.empty());
}

TEST(LiveStreamGenerator, TimeStampRecordsHoldTheCounterChanges) {
  LiveStreamSettings s = Unpaced(16);
  s.timeStamps = true;
  s.sampleRateHz = 50000000;  // one sample per record; a change every 16
  LiveStreamGenerator g(s);
  const std::vector<uint8_t> out = Take(g, 12 * 4);
  // Default length code: a 32-bit header word (24-bit delta) and 16 bits
  // of sample, in pairs of 12 bytes. Record 1: delta 1, value 0; record 2:
  // delta 16, value 1.
  ASSERT_GE(out.size(), 12u);
  EXPECT_EQ(zqplatform::get32(out.data()) & 0xFFFFFF, 1u);
  EXPECT_EQ(zqplatform::get32(out.data() + 4) >> 16, 0u);
  EXPECT_EQ(zqplatform::get32(out.data() + 4) & 0xFFFF, 0u) << "delta of record 2, top half";
  EXPECT_EQ(zqplatform::get32(out.data() + 8) >> 16, 16u);
  EXPECT_EQ(zqplatform::get32(out.data() + 8) & 0xFFFF, 1u);
}

}  // namespace
