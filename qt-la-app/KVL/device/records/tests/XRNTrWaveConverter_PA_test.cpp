#include "device/records/XRNTrWaveConverter_PA.h"

#include "core/pagefile/zQDataStream.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"
#include "records/CaptureRecordWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

struct Entry {
  int offset, shift, destination;
  quint64 mask;
};

struct LayoutCase {
  const char* name;
  int slices, recordBits, extWords, extraWords;
  bool shiftFlag;
  int firstWordSkip;
  std::vector<std::vector<Entry>> tables;  // the first slices' tables
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RecordLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayoutTest, BuildsTheHandComputedTables) {
  const LayoutCase& c = GetParam();
  XRNTrWaveConverter_PA converter;
  ASSERT_TRUE(converter.SetRecordLayout(c.slices, c.recordBits, c.extWords, quint8(c.extraWords), nullptr,
                                        c.shiftFlag, true, c.firstWordSkip));
  const TrWaveBufferSet& layout = converter.Layout();
  ASSERT_EQ(layout.sliceCount, c.slices);
  for (size_t s = 0; s < c.tables.size(); ++s) {
    const std::vector<ExtractEntry>& got = layout.slices[s];
    ASSERT_EQ(got.size(), c.tables[s].size()) << c.name << " slice " << s;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].byteOffset, c.tables[s][k].offset) << c.name << " slice " << s << " entry " << k;
      EXPECT_EQ(got[k].shift, c.tables[s][k].shift) << c.name << " slice " << s << " entry " << k;
      EXPECT_EQ(got[k].destinationBit, c.tables[s][k].destination) << c.name << " slice " << s;
      EXPECT_EQ(got[k].mask, c.tables[s][k].mask) << c.name << " slice " << s;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordLayoutTest,
    ::testing::Values(
        LayoutCase{"four16",
                   4,
                   128,
                   1,
                   0,
                   false,
                   0,
                   {{{0, 16, 0, 0xFFFF}}, {{0, 0, 0, 0xFFFF}}, {{4, 16, 0, 0xFFFF}}, {{4, 0, 0, 0xFFFF}}}},
        // A 48-bit slice: its top 16 bits go to bit 36, bits 32-35 stay empty.
        LayoutCase{"wide48",
                   2,
                   128,
                   0,
                   0,
                   false,
                   0,
                   {{{0, 16, 36, 0xFFFF}, {0, 0, 16, 0xFFFF}, {4, 16, 0, 0xFFFF}}}},
        // Eight slices with the shift flag: every slice four bits up.
        LayoutCase{"shift8", 8, 64, 0, 0, true, 0, {{{0, 28, 4, 0xF}}, {{0, 24, 4, 0xF}}}},
        // Lane layout: 5-bit slices from the low byte of word 1 on.
        LayoutCase{"lanes",
                   40,
                   256,
                   0,
                   0,
                   false,
                   24,
                   {{{4, 3, 0, 0x1F}}, {{4, 0, 2, 0x7}, {8, 30, 0, 0x3}}, {{8, 25, 0, 0x1F}}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(XRNTrWaveConverterTest, RefusesLayoutsNoRecordHas) {
  XRNTrWaveConverter_PA converter;
  EXPECT_FALSE(converter.SetRecordLayout(0, 128, 0, 0, nullptr, false, true, 0));
  EXPECT_FALSE(converter.SetRecordLayout(4, 0, 0, 0, nullptr, false, true, 0));
  EXPECT_FALSE(converter.SetRecordLayout(4, 96, 0, 0, nullptr, false, true, 0));
  EXPECT_FALSE(converter.SetRecordLayout(41, 2560, 0, 0, nullptr, false, true, 0));
  EXPECT_FALSE(converter.SetRecordLayout(1, 256, 0, 0, nullptr, false, true, 0)) << "224-bit slice";
  WfmDataStore store;
  const uchar data[16] = {1};
  EXPECT_FALSE(converter.ConvertRange(data, 16, store, 1000000000));
}

// Bus records of 128 bits: header, one extension word, four 16-bit slices.
class BusRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::CaptureRecordWriter writer(records);
    const uint64_t r1[4] = {1, 1, 2, 2};
    const uint64_t r2[4] = {2, 2, 2, 3};
    const uint64_t r3[4] = {3, 3, 3, 3};
    writer.AppendBusRecord(128, 1, 5, r1, 4);
    writer.AppendBusRecord(128, 1, 2, r2, 4);
    writer.AppendBusRecord(128, 1, 1, r3, 4);
  }
  // At 1 GHz: tick 4000 ps, slices 1000 ps apart; the very first sample is
  // put at time 0.
  std::vector<StoreRecord> Expected() const {
    return {Rec(0, 1, 4), Rec(22000, 2, 4), Rec(31000, 3, 4), Rec(32000, 3, 4)};
  }
  Bytes records;
};

TEST_F(BusRecordTest, ConvertRangeOfRecordsInMemory) {
  XRNTrWaveConverter_PA converter;
  ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, nullptr, false, true, 0));
  WfmDataStore store;
  ASSERT_TRUE(converter.ConvertRange(records.data(), records.size() + 0, store, 1000000000));
  EXPECT_EQ(StoreContents(store), Expected());
  // A trailing partial record is left alone.
  Bytes longer = records;
  longer.insert(longer.end(), {9, 9, 9});
  ASSERT_TRUE(converter.ConvertRange(longer.data(), longer.size(), store, 1000000000));
  EXPECT_EQ(StoreContents(store), Expected());
}

TEST_F(BusRecordTest, RecordsSplitAcrossInputsGoThroughTheRecordStream) {
  QByteArray streamBytes;
  {
    zQDataStream out(&streamBytes, QIODevice::WriteOnly);
    XRNTrWaveConverter_PA converter;
    ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, &out, false, false, 0));
    // Two records of zeros before the data are skipped by the first input.
    Bytes input(32, 0);
    input.insert(input.end(), records.begin(), records.end());
    const size_t cut = 32 + 16 + 5;
    std::vector<quint32> headers;
    quint32 h = 0;
    quint64 v = 0;
    converter.SetInput(input.data(), cut);
    while (converter.NextRecord(&h, &v)) headers.push_back(h);
    converter.SetInput(input.data() + cut, 3);
    EXPECT_FALSE(converter.NextRecord(&h, &v)) << "still short of a record";
    converter.SetInput(input.data() + cut + 3, input.size() - cut - 3);
    while (converter.NextRecord(&h, &v)) {
      headers.push_back(h);
      EXPECT_EQ(v, 0u) << "the value word is the extension word";
    }
    EXPECT_EQ(headers, (std::vector<quint32>{5, 2, 1}));
    converter.FreeRecordBuffer();
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(streamBytes.size(), 3 * (4 + 8));
  EXPECT_EQ(uchar(streamBytes[3]), 5) << "headers are big-endian";

  XRNTrWaveConverter_PA converter;
  ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, nullptr, false, true, 0));
  WfmDataStore store;
  {
    zQDataStream in(&streamBytes, QIODevice::ReadOnly);
    EXPECT_TRUE(converter.ConvertBlock(store, in, 1000000000));
    in.Close();
  }
  EXPECT_EQ(StoreContents(store), Expected());

  // A stream cut inside the second record: false, and the first record's
  // samples (its closing sample at 20000 does not advance past 22000).
  QByteArray cutStream = streamBytes.left(12 + 6);
  zQDataStream in(&cutStream, QIODevice::ReadOnly);
  EXPECT_FALSE(converter.ConvertBlock(store, in, 1000000000));
  in.Close();
  EXPECT_EQ(StoreContents(store), (std::vector<StoreRecord>{Rec(0, 1, 4), Rec(22000, 2, 4)}));
}

// However the device data is cut into inputs, the record stream holds every
// record once and converts to what the records give held in memory.
TEST(XRNTrWaveConverterTest, RandomInputCutsGiveTheSameRecordStream) {
  Bytes records;
  sim::CaptureRecordWriter writer(records);
  std::mt19937 rng(11);
  std::vector<quint32> deltas;
  for (int r = 0; r < 500; ++r) {
    const uint64_t slices[4] = {rng() & 0xFFFF, rng() & 0xFFFF, rng() & 0xFFFF, rng() & 0xFFFF};
    const quint32 delta = 1 + rng() % 40;
    writer.AppendBusRecord(128, 1, delta, slices, 4);
    deltas.push_back(delta);
  }
  XRNTrWaveConverter_PA inMemory;
  ASSERT_TRUE(inMemory.SetRecordLayout(4, 128, 1, 0, nullptr, false, true, 0));
  WfmDataStore expected;
  ASSERT_TRUE(inMemory.ConvertRange(records.data(), records.size(), expected, 1000000000));

  for (size_t maxCut : {size_t(1), size_t(15), size_t(17), size_t(1000)}) {
    SCOPED_TRACE(maxCut);
    QByteArray streamBytes;
    std::vector<quint32> headers;
    {
      zQDataStream out(&streamBytes, QIODevice::WriteOnly);
      XRNTrWaveConverter_PA converter;
      ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, &out, false, false, 0));
      quint32 h = 0;
      quint64 v = 0;
      for (size_t at = 0; at < records.size();) {
        const size_t n = std::min(records.size() - at, 1 + rng() % maxCut);
        converter.SetInput(records.data() + at, n);
        while (converter.NextRecord(&h, &v)) headers.push_back(h);
        at += n;
      }
      ASSERT_TRUE(out.Close());
    }
    EXPECT_EQ(headers, deltas);
    XRNTrWaveConverter_PA converter;
    ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, nullptr, false, true, 0));
    WfmDataStore store;
    zQDataStream in(&streamBytes, QIODevice::ReadOnly);
    EXPECT_TRUE(converter.ConvertBlock(store, in, 1000000000));
    in.Close();
    EXPECT_EQ(StoreContents(store), StoreContents(expected));
  }
}

TEST(XRNTrWaveConverterTest, AllZeroFirstInputStartsAtZero) {
  XRNTrWaveConverter_PA converter;
  ASSERT_TRUE(converter.SetRecordLayout(4, 128, 1, 0, nullptr, false, false, 0));
  const Bytes zeros(32, 0);
  converter.SetInput(zeros.data(), zeros.size());
  int n = 0;
  quint32 h = 0;
  quint64 v = 0;
  while (converter.NextRecord(&h, &v)) ++n;
  EXPECT_EQ(n, 2);
}

QByteArray Stream(const Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

TEST(FixedRecordTest, Stream40x4) {
  Bytes raw;
  sim::CaptureRecordWriter writer(raw);
  uint8_t nibbles[40];
  std::fill(nibbles, nibbles + 40, 3);
  writer.AppendNibbleRecord(1, nibbles, false);
  nibbles[5] = 7;
  writer.AppendNibbleRecord(1, nibbles, true);
  QByteArray bytes = Stream(raw);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  XRNTrWaveConverter_PA converter;
  WfmDataStore store;
  quint64 trigger = 1;
  ASSERT_TRUE(converter.ConvertStream40x4(store, in, &trigger));
  in.Close();
  // Tick 3200 ps, slices 80 ps apart; the closing sample at 6400 is not
  // past the last change and is dropped.
  EXPECT_EQ(StoreContents(store),
            (std::vector<StoreRecord>{Rec(3200, 3, 8), Rec(6800, 7, 8), Rec(6880, 3, 8)}));
  EXPECT_EQ(trigger, 3200u);
}

TEST(FixedRecordTest, Stream40x4StopsAfterAThousandRecords) {
  Bytes raw;
  sim::CaptureRecordWriter writer(raw);
  uint8_t nibbles[40] = {};
  for (int r = 0; r < 1005; ++r) {
    nibbles[0] = uint8_t(r & 1);
    writer.AppendNibbleRecord(1, nibbles, false);
  }
  QByteArray bytes = Stream(raw);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  XRNTrWaveConverter_PA converter;
  WfmDataStore store;
  ASSERT_TRUE(converter.ConvertStream40x4(store, in, nullptr));
  in.Close();
  // Record 999's slice 1 is the last change; records 1000 on are not read.
  EXPECT_EQ(store.lastTimeStamp, 1000u * 3200u + 80u);
}

TEST(FixedRecordTest, NibbleStreamCountsDeltaZeroAsOneTick) {
  Bytes raw;
  sim::CaptureRecordWriter writer(raw);
  uint8_t nibbles[40] = {};
  nibbles[0] = 0xA;
  writer.AppendNibbleRecord(0, nibbles, false);
  nibbles[0] = 0xB;
  writer.AppendNibbleRecord(0, nibbles, false);
  QByteArray bytes = Stream(raw);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  WfmDataStore store;
  ASSERT_TRUE(XRNTrWaveConverter_PA::ConvertNibbleStream(store, in, nullptr));
  in.Close();
  EXPECT_EQ(StoreContents(store), (std::vector<StoreRecord>{Rec(4000, 0xA, 2), Rec(4100, 0, 2),
                                                            Rec(8000, 0xB, 2), Rec(8100, 0, 2)}));
}

TEST(FixedRecordTest, LaneStatesForceTheirLanesLow) {
  Bytes raw;
  sim::CaptureRecordWriter writer(raw);
  uint8_t lanes[40];
  std::fill(lanes, lanes + 40, 0x1F);
  // Lane 1 in state 01 and lane 4 in state 11: both read 0; the states
  // themselves show in bits 5-14.
  const uint16_t states = 0x1 << 2 | 0x3 << 8;
  writer.AppendLaneRecord(1, lanes, states, false);
  WfmDataStore store;
  store.Create();
  store.SetSampleBits(16);
  XRNTrWaveConverter_PA converter;
  ASSERT_TRUE(XRNTrWaveConverter_PA::ConvertLaneBuffer(converter, store, raw.data(), raw.size()));
  const quint64 expected = (0x1F & ~0x12u) | quint64(states) << 5;
  EXPECT_EQ(StoreContents(store), (std::vector<StoreRecord>{Rec(4000, expected, 2)}));

  QByteArray bytes = Stream(raw);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  quint64 trigger = 5;
  ASSERT_TRUE(converter.ConvertLaneStream(store, in, &trigger));
  in.Close();
  EXPECT_EQ(StoreContents(store), (std::vector<StoreRecord>{Rec(4000, expected, 2)}));
  EXPECT_EQ(trigger, 0u);
}

}  // namespace
