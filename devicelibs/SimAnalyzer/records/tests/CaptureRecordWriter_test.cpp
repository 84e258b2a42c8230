#include "records/CaptureRecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

// The layouts below are worked out by hand from the format description, so
// that the writer and the host's parser cannot agree on a shared mistake.
namespace {

using sim::CaptureRecordWriter;
using sim::SampleWord;
using sim::TimeStampFormat;
using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(w >> (8 * k)));
  }
  return b;
}

TimeStampFormat Format(int slices, int bits, int ext, int code) {
  TimeStampFormat f;
  f.slices = slices;
  f.sampleBits = bits;
  f.extensionWords = ext;
  f.lengthCode = code;
  return f;
}

TEST(CaptureRecordWriterTest, DefaultHeaderWordIsLittleEndianWithTriggerInBit28) {
  Bytes out;
  CaptureRecordWriter w(out);
  ASSERT_TRUE(w.BeginTimeStamps(Format(1, 32, 0, -1)));
  const SampleWord s{0x11223344, 0};
  ASSERT_TRUE(w.AppendTimeStampRecord(5, &s, sim::kRecordTrigger));
  EXPECT_EQ(out, (Bytes{0x05, 0x00, 0x00, 0x10, 0x44, 0x33, 0x22, 0x11}));
}

struct TimeStampCase {
  const char* name;
  TimeStampFormat format;
  std::vector<uint32_t> deltas;
  std::vector<uint32_t> flags;
  std::vector<SampleWord> slices;  // format.slices per record
  std::vector<uint32_t> extension;
  Bytes expected;
};

void PrintTo(const TimeStampCase& c, std::ostream* os) { *os << c.name; }

class TimeStampLayoutTest : public ::testing::TestWithParam<TimeStampCase> {};

TEST_P(TimeStampLayoutTest, WritesTheHandComputedWords) {
  const TimeStampCase& c = GetParam();
  Bytes out;
  CaptureRecordWriter w(out);
  ASSERT_TRUE(w.BeginTimeStamps(c.format));
  for (size_t r = 0; r < c.deltas.size(); ++r) {
    ASSERT_TRUE(w.AppendTimeStampRecord(c.deltas[r], &c.slices[r * size_t(c.format.slices)], c.flags[r],
                                        c.extension.empty() ? nullptr : c.extension.data()));
  }
  w.FinishTimeStamps(false);
  EXPECT_EQ(out, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TimeStampLayoutTest,
    ::testing::Values(
        // 48-bit records (16-bit samples) go in pairs of three words; the
        // second header starts in the low half of word 1.
        TimeStampCase{"paired16",
                      Format(1, 16, 0, -1),
                      {1, 2},
                      {0, sim::kRecordTrigger},
                      {{0xABCD, 0}, {0x1234, 0}},
                      {},
                      Words({0x00000001, 0xABCD1000, 0x00021234})},
        // Length code 16: an 18-bit header at the top of the word (trigger
        // at bit 30), two 7-bit samples below it.
        TimeStampCase{"code16",
                      Format(2, 7, 0, 16),
                      {3},
                      {sim::kRecordTrigger},
                      {{0x55, 0}, {0x2A, 0}},
                      {},
                      Words({0x4000EAAA})},
        // One extension word, two 48-bit samples running across words.
        TimeStampCase{"ext1_48bit",
                      Format(2, 48, 1, -1),
                      {0x123456},
                      {0},
                      {{0xAABBCCDDEEFFull, 0}, {0x112233445566ull, 0}},
                      {0xDEADBEEF},
                      Words({0x00123456, 0xDEADBEEF, 0xAABBCCDD, 0xEEFF1122, 0x33445566})},
        // A 128-bit sample, most significant word first; state sample flag.
        TimeStampCase{"128bit_state",
                      Format(1, 128, 0, -1),
                      {2},
                      {sim::kRecordHoldsSamples},
                      {{0x0000000300000004ull, 0x0000000100000002ull}},
                      {},
                      Words({0x20000002, 1, 2, 3, 4})},
        // Two extension words; the host skips both.
        TimeStampCase{"ext2_32bit",
                      Format(2, 32, 2, -1),
                      {7},
                      {0},
                      {{0xA0A0A0A0, 0}, {0x0B0B0B0B, 0}},
                      {0x11111111, 0x22222222},
                      Words({7, 0x11111111, 0x22222222, 0xA0A0A0A0, 0x0B0B0B0B})},
        // An odd number of paired records: the pair is completed with the
        // last samples at delta 0 and no flags.
        TimeStampCase{"paired_half",
                      Format(1, 16, 0, -1),
                      {4},
                      {sim::kRecordTrigger},
                      {{0x00FF, 0}},
                      {},
                      Words({0x10000004, 0x00FF0000, 0x000000FF})}),
    [](const ::testing::TestParamInfo<TimeStampCase>& info) { return std::string(info.param.name); });

TEST(CaptureRecordWriterTest, EndUnitIsOneUnitOfZeroBytes) {
  Bytes out;
  CaptureRecordWriter w(out);
  ASSERT_TRUE(w.BeginTimeStamps(Format(1, 16, 0, -1)));
  const SampleWord s{1, 0};
  ASSERT_TRUE(w.AppendTimeStampRecord(1, &s));
  w.FinishTimeStamps(true);
  ASSERT_EQ(out.size(), 24u);
  EXPECT_EQ(Bytes(out.begin() + 12, out.end()), Bytes(12, 0));
  EXPECT_EQ(w.RecordsWritten(), 1);
}

TEST(CaptureRecordWriterTest, RefusesWhatTheFormatCannotHold) {
  Bytes out;
  CaptureRecordWriter w(out);
  const TimeStampFormat bad[] = {Format(0, 32, 0, -1),  Format(41, 32, 0, -1), Format(1, 0, 0, -1),
                                 Format(1, 129, 0, -1), Format(1, 32, 3, -1),  Format(1, 3, 0, 3),
                                 Format(1, 32, 0, 31)};
  for (const TimeStampFormat& f : bad) EXPECT_FALSE(w.BeginTimeStamps(f));
  const SampleWord s{};
  EXPECT_FALSE(w.AppendTimeStampRecord(1, &s)) << "no format begun";
  ASSERT_TRUE(w.BeginTimeStamps(Format(1, 32, 0, -1)));
  EXPECT_FALSE(w.AppendTimeStampRecord(0x1000000, &s));
  ASSERT_TRUE(w.BeginTimeStamps(Format(1, 32, 0, 32)));
  EXPECT_TRUE(w.AppendTimeStampRecord(0xFFFFFFFF, &s));
  EXPECT_FALSE(w.AppendTimeStampRecord(1, &s, sim::kRecordTrigger));
  ASSERT_TRUE(w.BeginTimeStamps(Format(2, 7, 0, 16)));
  EXPECT_FALSE(w.AppendTimeStampRecord(0x10000, &s));
  const size_t before = out.size();
  const uint32_t narrow[1] = {1};
  EXPECT_FALSE(w.AppendNarrowSamples(3, narrow, 1));
  EXPECT_FALSE(w.AppendBusRecord(96, 0, 1, nullptr, 1));
  EXPECT_EQ(out.size(), before);
}

TEST(CaptureRecordWriterTest, CompactStateRecords) {
  Bytes out;
  CaptureRecordWriter w(out);
  const SampleWord s128[2] = {{0x0000000300000004ull, 0x0000000100000002ull},
                              {0x0000000700000008ull, 0x0000000500000006ull}};
  ASSERT_TRUE(w.AppendCompactState128(7, 2, s128, true));
  EXPECT_EQ(out, Words({0xC2000007, 1, 2, 3, 4, 5, 6, 7, 8}));
  out.clear();
  const uint64_t s48[2] = {0x123456789ABCull, 0xDEF012345678ull};
  ASSERT_TRUE(w.AppendCompactState48(0x10, 1, s48, false, false));
  EXPECT_EQ(out, Words({0x01000010, 0x12345678, 0x9ABCDEF0, 0x12345678}));
}

TEST(CaptureRecordWriterTest, SampleWords) {
  Bytes out;
  CaptureRecordWriter w(out);
  w.AppendSample64(0x0102030405060708ull);
  EXPECT_EQ(out, (Bytes{0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05}));
  out.clear();
  w.AppendSample128({0x0000000300000004ull, 0x0000000100000002ull});
  EXPECT_EQ(out, Words({1, 2, 3, 4}));

  struct Narrow {
    int bits;
    std::vector<uint32_t> samples;
    Bytes expected;
  };
  const Narrow cases[] = {
      {8, {1, 2, 3, 4, 5, 6}, Words({0x01020304, 0x05060000})},
      {16, {0xAAAA, 0x5555, 0x1234}, Words({0xAAAA5555, 0x12340000})},
      {4, {0xF, 0x1, 0x2}, Words({0xF1200000})},
      {1, {1, 0, 1}, Words({0xA0000000})},
      {32, {0xCAFEBABE}, Words({0xCAFEBABE})},
  };
  for (const Narrow& c : cases) {
    out.clear();
    ASSERT_TRUE(w.AppendNarrowSamples(c.bits, c.samples.data(), c.samples.size()));
    EXPECT_EQ(out, c.expected) << c.bits << " bits";
  }
}

TEST(CaptureRecordWriterTest, FixedRecords) {
  Bytes out;
  CaptureRecordWriter w(out);
  uint8_t nibbles[40];
  for (int i = 0; i < 40; ++i) nibbles[i] = uint8_t(i % 16);
  ASSERT_TRUE(w.AppendNibbleRecord(9, nibbles, true));
  EXPECT_EQ(out, Words({0x10000009, 0, 0, 0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF, 0x01234567}));

  out.clear();
  uint8_t lanes[40] = {};
  lanes[0] = 0x1F;
  lanes[1] = 0x1F;
  lanes[39] = 1;
  ASSERT_TRUE(w.AppendLaneRecord(0x20, lanes, 0x3FF, false));
  EXPECT_EQ(out, Words({0x20, 0x03FF00FF, 0xC0000000, 0, 0, 0, 0, 1}));
}

TEST(CaptureRecordWriterTest, BusRecord) {
  Bytes out;
  CaptureRecordWriter w(out);
  const uint64_t slices[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  const uint32_t ext[1] = {0xEEEEEEEE};
  ASSERT_TRUE(w.AppendBusRecord(128, 1, 0x42, slices, 4, ext));
  EXPECT_EQ(out, Words({0x42, 0xEEEEEEEE, 0x11112222, 0x33334444}));
}

TEST(CaptureRecordWriterTest, SampleCaptureWritesChangesTriggerAndLastGroup) {
  Bytes out;
  CaptureRecordWriter w(out);
  const SampleWord s[5] = {{5, 0}, {5, 0}, {5, 0}, {7, 0}, {7, 0}};
  ASSERT_TRUE(w.WriteSampleCapture(Format(1, 32, 0, -1), s, 5, 3));
  EXPECT_EQ(out, Words({1, 5, 0x10000003, 7, 1, 7, 0, 0}));
}

TEST(CaptureRecordWriterTest, SampleCaptureSplitsGapsLongerThanOneDelta) {
  Bytes out;
  CaptureRecordWriter w(out);
  std::vector<SampleWord> s(20000, SampleWord{0xBEEF, 0});
  ASSERT_TRUE(w.WriteSampleCapture(Format(1, 16, 0, 14), s.data(), s.size(), -1));
  EXPECT_EQ(out, Words({0x0001BEEF, 0x3FFFBEEF, 0x0E20BEEF, 0}));
}

TEST(CaptureRecordWriterTest, SlicesPerRecordFollowTheTriggerClock) {
  struct Row {
    uint64_t rate;
    uint64_t clock;
    int slices;
  };
  const Row rows[] = {
      {0, 10000, 1},
      {100000000, 100000000, 1},
      {200000000, 200000000, 1},
      {400000000, 333000000, 1},
      {500000000, 250000000, 2},
      {1000000000, 250000000, 4},
      {1200000000, 300000000, 4},
      {2000000000, 250000000, 8},
      {2400000000ull, 300000000, 8},
      {5000000000ull, 250000000, 20},
      {10000000000ull, 333000000, 30},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(sim::DeviceTriggerClockRate(r.rate), r.clock) << r.rate;
    EXPECT_EQ(sim::SlicesPerRecord(r.rate), r.slices) << r.rate;
  }
}

}  // namespace
