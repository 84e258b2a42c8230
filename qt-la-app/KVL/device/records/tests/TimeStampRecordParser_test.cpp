#include "device/records/TimeStampRecordParser.h"

#include "TempDir.h"
#include "core/TriggerClockRate.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Record bytes below are written out by hand from the record format, not by
// the analyzer's record writer, so that a mistake shared by writer and
// parser shows here.
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(w >> (8 * k)));
  }
  return b;
}

struct ParserSetup {
  int slices;
  int sampleBits;
  int ext;
  quint64 rate;
  bool shift;
  bool noGap;
  int code;
};

struct TimingCase {
  const char* name;
  ParserSetup setup;
  Bytes data;
  std::vector<StoreRecord> expected;
  bool trigger;
  quint64 triggerTime;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class TimingRecordTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingRecordTest, ConvertsHandWrittenRecords) {
  const TimingCase& c = GetParam();
  TimeStampRecordParser parser;
  const ParserSetup& s = c.setup;
  ASSERT_TRUE(parser.Configure(s.slices, s.sampleBits, s.ext, 0, s.rate, s.shift, s.noGap, s.code));
  WfmDataStore store;
  store.Create();
  // Chunks of 7 bytes: every record straddles a chunk boundary somewhere.
  MemoryCaptureSource source(c.data, 7);
  std::vector<uchar> buffer(64);
  parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);
  EXPECT_EQ(StoreContents(store), c.expected);
  quint64 t = 0;
  EXPECT_EQ(parser.GetTriggerTime(&t), c.trigger);
  if (c.trigger) {
    EXPECT_EQ(t, c.triggerTime);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, TimingRecordTest,
    ::testing::Values(
        // 200 MHz, one slice, tick 5000 ps. A leading delta-0 record is
        // skipped; the trigger is bit 28; the all-zero unit ends the data.
        TimingCase{"rate200MHz",
                   {1, 32, 0, 200000000, false, true, -1},
                   Words({0x00000000, 0x77777777, 0x00000003, 0xAA, 0x00000002, 0xAA, 0x10000001, 0xBB,
                          0x00000004, 0xBB, 0, 0, 0x00000001, 0xCC}),
                   {Rec(15000, 0xAA, 4), Rec(30000, 0xBB, 4), Rec(50000, 0xBB, 4)},
                   true,
                   30000},
        // 1 GHz: four 16-bit slices per 4000 ps tick, 1000 ps apart; the
        // store keeps 8 spare bits (width 32).
        TimingCase{"rate1GHz",
                   {4, 16, 0, 1000000000, false, false, -1},
                   Words({0x00000001, 0x00010001, 0x00020002}),
                   {Rec(4000, 1, 4), Rec(6000, 2, 4)},
                   false,
                   0},
        // 2.4 GHz: eight 8-bit slices (store width 16), tick 3333 ps, slices 416.67 ps apart
        // (truncated per slice).
        TimingCase{"rate2_4GHz",
                   {8, 8, 0, 2400000000ull, false, false, -1},
                   Words({0x10000002, 0x00000005, 0x05050509}),
                   {Rec(6666, 0, 2), Rec(7916, 5, 2), Rec(9582, 9, 2)},
                   true,
                   6666},
        // 5 GHz: twenty 8-bit slices per 4000 ps tick, 200 ps apart.
        TimingCase{"rate5GHz",
                   {20, 8, 0, 5000000000ull, false, false, -1},
                   Words({0x00000001, 0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111122}),
                   {Rec(4000, 0x11, 2), Rec(7800, 0x22, 2)},
                   false,
                   0},
        // 2 GHz with the high-rate shift: every sample moves up four bits.
        TimingCase{"rate2GHzShift",
                   {8, 32, 0, 2000000000ull, true, false, -1},
                   Words({1, 0x0F000001, 0x0F000001, 0x0F000001, 0x0F000001, 0x0F000001, 0x0F000001,
                          0x0F000001, 0x0F000001, 2, 0x0F000001, 0x0F000001, 0x0F000001, 0x0F000001,
                          0x0F000001, 0x0F000001, 0x0F000001, 0x0F000001}),
                   {Rec(4000, 0xF0000010ull, 8), Rec(12000, 0xF0000010ull, 8)},
                   false,
                   0},
        // 64-bit samples without the no-gap flag: the upper device word
        // lands at bit 36 and loses its top four bits.
        TimingCase{"gap64",
                   {1, 64, 0, 100000000, false, false, -1},
                   Words({1, 0x12345678, 0x9ABCDEF0}),
                   {Rec(10000, 0x234567809ABCDEF0ull, 8)},
                   false,
                   0},
        // 48-bit samples after one extension word: bits 32-47 land at 36-51.
        TimingCase{"ext1gap48",
                   {2, 48, 1, 200000000, false, false, -1},
                   Words({1, 0xFFFFFFFF, 0xABCD1234, 0x5678ABCD, 0x12345678}),
                   {Rec(10000, 0x000ABCD012345678ull, 8)},
                   false,
                   0},
        // Length code 16: an 18-bit header on top of two 7-bit samples, the
        // trigger in bit 30.
        TimingCase{"code16",
                   {2, 7, 0, 500000000, false, false, 16},
                   Words({0x4000EAAA}),
                   {Rec(12000, 0x55, 2), Rec(14000, 0x2A, 2)},
                   true,
                   12000},
        // 48-bit records come in pairs; the trigger is in the second one.
        TimingCase{"paired16",
                   {1, 16, 0, 200000000, false, false, -1},
                   Words({0x00000001, 0xABCD1000, 0x00021234}),
                   {Rec(5000, 0xABCD, 4), Rec(15000, 0x1234, 4)},
                   true,
                   15000},
        // A record that only carries bit 29 is not a trigger.
        TimingCase{"bit29NotTrigger",
                   {1, 32, 0, 200000000, false, true, -1},
                   Words({0x20000001, 5, 0x20000001, 6}),
                   {Rec(5000, 5, 4), Rec(10000, 6, 4)},
                   false,
                   0}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(TimeStampRecordParserTest, RefusesImpossibleSettingsAndThenStoresNothing) {
  TimeStampRecordParser parser;
  const ParserSetup bad[] = {{0, 32, 0, 1000000, false, false, -1}, {41, 8, 0, 1000000, false, false, -1},
                             {1, 0, 0, 1000000, false, false, -1},  {1, 129, 0, 1000000, false, false, -1},
                             {1, 32, 3, 1000000, false, false, -1}, {1, 32, 0, 0, false, false, -1},
                             {1, 3, 0, 1000000, false, false, 3},   {1, 32, 0, 1000000, false, false, 31}};
  for (const ParserSetup& s : bad) {
    EXPECT_FALSE(parser.Configure(s.slices, s.sampleBits, s.ext, 0, s.rate, s.shift, s.noGap, s.code));
  }
  WfmDataStore store;
  store.Create();
  const uchar one[2] = {1, 0};
  store.AppendSample(5, one, 2);
  MemoryCaptureSource source(Words({1, 5}), 64);
  std::vector<uchar> buffer(64);
  parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);
  EXPECT_EQ(store.Count(), 0);
}

TEST(TimeStampRecordParserTest, ExtractionTablesOfAPairedUnit) {
  TimeStampRecordParser parser;
  ASSERT_TRUE(parser.Configure(1, 16, 0, 0, 200000000, false, false, -1));
  ASSERT_TRUE(parser.Paired());
  EXPECT_EQ(parser.UnitBytes(), 12);
  const TrWaveBufferSet& second = parser.SecondLayout();
  ASSERT_EQ(second.headerEntryCount, 2);
  // Second header: low half of word 1, then top half of word 2.
  EXPECT_EQ(second.header[0].byteOffset, 4);
  EXPECT_EQ(second.header[0].shift, 0);
  EXPECT_EQ(second.header[0].destinationBit, 16);
  EXPECT_EQ(second.header[1].byteOffset, 8);
  EXPECT_EQ(second.header[1].shift, 16);
  EXPECT_EQ(second.header[1].destinationBit, 0);
  EXPECT_EQ(second.triggerByteOffset, 4);
  EXPECT_EQ(second.triggerMask, 1u << 12);
  ASSERT_EQ(second.slices[0].size(), 1u);
  EXPECT_EQ(second.slices[0][0].byteOffset, 8);
  EXPECT_EQ(second.slices[0][0].mask, 0xFFFFu);
}

TEST(TimeStampRecordParserTest, TriggerClockRateTable) {
  struct Row {
    quint64 rate;
    quint64 clock;
  };
  const Row rows[] = {{0, 10000},
                      {1000, 1000},
                      {200000000, 200000000},
                      {200000001, 333000000},
                      {250000000, 250000000},
                      {1000000000, 250000000},
                      {1200000000, 300000000},
                      {2400000000ull, 300000000},
                      {5000000000ull, 250000000},
                      {9000000000ull, 250000000},
                      {10000000000ull, 333000000},
                      {12500000000ull, 333000000}};
  for (const Row& r : rows) EXPECT_EQ(TriggerClockRate(r.rate), r.clock) << r.rate;
}

class StateRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { parser.SetWorkingDirectory(dir.path()); }
  Bytes StateFileBytes() {
    QFile f(parser.StateFilePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
  }

  TempDir dir;
  TimeStampRecordParser parser;
  WfmDataStore store;
  std::vector<uchar> buffer = std::vector<uchar>(64);
};

TEST_F(StateRecordTest, EveryValidRecordIsStoredAndWrittenToTheStateFile) {
  ASSERT_TRUE(parser.Configure(1, 32, 0, 0, 100000000, false, true, -1));
  store.Create();
  // valid, delta 1 | not valid, delta 1 | valid + trigger, delta 2 (the same
  // value again: state captures keep every sample) | end.
  MemoryCaptureSource source(
      Words({0x20000001, 5, 0x00000001, 7, 0x30000002, 5, 0x20000003, 6, 0, 0, 0x20000001, 9}), 5);
  parser.ConvertStateRecords(buffer.data(), buffer.size(), source, store, true);
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Rec(10000, 5, 4), Rec(40000, 5, 4), Rec(70000, 6, 4)}));
  quint64 t = 0;
  ASSERT_TRUE(parser.GetTriggerTime(&t));
  EXPECT_EQ(t, 40000u);
  EXPECT_TRUE(QFileInfo(parser.StateFilePath()).fileName().startsWith("State_"));
  EXPECT_EQ(StateFileBytes(), Words({5, 5, 6}));
}

TEST_F(StateRecordTest, OtherLengthCodesReportNoTrigger) {
  ASSERT_TRUE(parser.Configure(1, 32, 0, 0, 100000000, false, true, 32));
  store.Create();
  MemoryCaptureSource source(Words({0x10000001, 5, 1, 6}), 64);
  parser.ConvertStateRecords(buffer.data(), buffer.size(), source, store, false);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_FALSE(parser.GetTriggerTime(nullptr));
}

// Whatever the record kind, a State file that cannot be opened stops the
// conversion before it touches the store.
TEST_F(StateRecordTest, StateFileThatCannotBeOpenedLeavesTheStore) {
  struct Kind {
    const char* name;
    int sampleBits;
    void (TimeStampRecordParser::*convert)(uchar*, quint64, CaptureDataSource&, WfmDataStore&, bool);
  };
  const Kind kinds[] = {{"time-stamp", 32, &TimeStampRecordParser::ConvertStateRecords},
                        {"compact 128", 128, &TimeStampRecordParser::ConvertStateRecords128},
                        {"compact 48", 48, &TimeStampRecordParser::ConvertStateRecords48}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TimeStampRecordParser p;
    ASSERT_TRUE(p.Configure(1, k.sampleBits, 0, 0, 100000000, false, true, -1));
    p.SetWorkingDirectory(dir.file("missing/folder"));
    WfmDataStore kept;
    kept.Create();
    const uchar one[4] = {1, 0, 0, 0};
    kept.AppendSample(5, one, 4);
    MemoryCaptureSource source(Words({0xA2000001, 5, 6, 7, 8, 9, 10, 11, 12}), 64);
    (p.*k.convert)(buffer.data(), buffer.size(), source, kept, true);
    ASSERT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept.TimeStampAt(0), 5u);
    EXPECT_TRUE(p.StateFileFailed());
    EXPECT_FALSE(p.GetTriggerTime(nullptr));
    EXPECT_TRUE(p.StateFilePath().isEmpty());
  }
}

TEST_F(StateRecordTest, CompactRecords48) {
  ASSERT_TRUE(parser.Configure(1, 48, 0, 0, 100000000, false, false, -1));
  store.Create();
  // two samples | valid but no sample, still marks the trigger | not valid | end.
  MemoryCaptureSource source(Words({0x82000001, 0x12345678, 0x9ABCDEF0, 0x12345678,  //
                                    0xC0000002, 1,          2,          3,           //
                                    0x02000001, 4,          5,          6,           //
                                    0x81000001, 0x00000000, 0x00010000, 0,           //
                                    0,          0,          0,          0,          0x81000001, 7, 7, 7}),
                             9);
  parser.ConvertStateRecords48(buffer.data(), buffer.size(), source, store, true);
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Rec(10000, 0x123456789ABCull, 8), Rec(20000, 0xDEF012345678ull, 8),
                                      Rec(50000, 0x000000000001ull, 8)}));
  quint64 t = 0;
  ASSERT_TRUE(parser.GetTriggerTime(&t));
  EXPECT_EQ(t, 30000u);
  Bytes expected;
  for (uint64_t v : {0x123456789ABCull, 0xDEF012345678ull, 0x000000000001ull}) {
    for (int k = 0; k < 8; ++k) expected.push_back(uint8_t(v >> (8 * k)));
  }
  EXPECT_EQ(StateFileBytes(), expected);
}

TEST_F(StateRecordTest, CompactRecords128) {
  ASSERT_TRUE(parser.Configure(1, 128, 0, 0, 200000000, false, true, -1));
  store.Create();
  MemoryCaptureSource source(Words({0xC1000003, 1, 2, 3, 4, 9, 9, 9, 9}), 10);
  parser.ConvertStateRecords128(buffer.data(), buffer.size(), source, store, false);
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Rec(15000, 0x0000000300000004ull, 16, 0x0000000100000002ull)}));
  quint64 t = 0;
  ASSERT_TRUE(parser.GetTriggerTime(&t));
  EXPECT_EQ(t, 15000u);
}

// Two cascaded devices at 200 MHz (tick = sample period = 5000 ps): device 0
// is moved by (200 + 270) / 40 = 11 periods to line up with device 1.
class CascadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parser.Configure(1, 32, 0, 0, 200000000, false, true, -1));
    parser.SetTempDirectory(dir.path());
    store.Create();
  }
  static Bytes Device0() { return Words({1, 0xA, 0x1000000A, 0xB, 10, 0xC, 10, 0xC, 0, 0}); }
  static Bytes Device1(bool trigger) {
    return Words({2, 0x1, (trigger ? 0x10000000u : 0u) | 6, 0x2, 4, 0x3, 20, 0x3, 0, 0});
  }
  static StoreRecord Pair(quint64 t, uint32_t d0, uint32_t d1) {
    return Rec(t, (uint64_t(d1) << 32) | d0, 8);
  }

  TempDir dir;
  TimeStampRecordParser parser;
  WfmDataStore store;
  std::vector<uchar> buffer = std::vector<uchar>(1024);
};

TEST_F(CascadeTest, MergesOnTheTriggerWithTheCascadeOffset) {
  MemoryCaptureSource source;
  source.AddDevice(Device0());
  source.AddDevice(Device1(true));
  source.SetChunk(12);
  parser.MergeDeviceRecords(2, buffer.data(), buffer.size(), source, store);
  EXPECT_EQ(source.captureDoneReported, 1);
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Pair(0, 0xB, 0x1), Pair(25000, 0xC, 0x1), Pair(30000, 0xC, 0x2),
                                      Pair(50000, 0xC, 0x3), Pair(75000, 0xC, 0x3)}));
  quint64 t = 0;
  ASSERT_TRUE(parser.GetTriggerTime(&t));
  EXPECT_EQ(t, 30000u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "spool files are removed";
}

TEST_F(CascadeTest, AMissingTriggerOnOneDeviceGivesNone) {
  MemoryCaptureSource source;
  source.AddDevice(Device0());
  source.AddDevice(Device1(false));
  parser.MergeDeviceRecords(2, buffer.data(), buffer.size(), source, store);
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Pair(0, 0xA, 0x1), Pair(30000, 0xA, 0x2), Pair(45000, 0xB, 0x2),
                                      Pair(50000, 0xB, 0x3), Pair(95000, 0xC, 0x3), Pair(145000, 0xC, 0x3)}));
  EXPECT_FALSE(parser.GetTriggerTime(nullptr));
}

TEST_F(CascadeTest, ADeviceWithoutDataStoresNothing) {
  MemoryCaptureSource source;
  source.AddDevice(Device0());
  source.AddDevice(Bytes{});
  parser.MergeDeviceRecords(2, buffer.data(), buffer.size(), source, store);
  EXPECT_EQ(store.Count(), 0);
  EXPECT_FALSE(parser.GetTriggerTime(nullptr));
}

}  // namespace
