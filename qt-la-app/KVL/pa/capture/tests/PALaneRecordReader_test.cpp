#include "pa/capture/PALaneRecordReader.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uchar>;

// One record of payload size 4: header word then payload, both from seed.
Bytes Record(quint32 header, quint32 payload) {
  Bytes r(8);
  qToLittleEndian(header, r.data());
  qToLittleEndian(payload, r.data() + 4);
  return r;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct Read {
  qint32 header;
  quint32 payload;
  bool operator==(const Read& o) const { return header == o.header && payload == o.payload; }
};

// Feeds one block and reads until the reader runs dry.
std::vector<Read> ReadBlock(PALaneRecordReader& reader, const Bytes& block) {
  reader.SetData(block.data(), block.size());
  std::vector<Read> out;
  qint32 header = 0;
  uchar payload[4] = {};
  while (reader.ReadRecord(&header, payload, 4)) out.push_back({header, qFromLittleEndian<quint32>(payload)});
  return out;
}

struct BlockStep {
  Bytes block;
  std::vector<Read> records;
  quint32 carried;
};

struct LaneCase {
  std::string name;
  std::vector<BlockStep> steps;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class LaneReaderCases : public testing::TestWithParam<LaneCase> {};

TEST_P(LaneReaderCases, RecordsComeOutWholeAndInStep) {
  PALaneRecordReader reader;
  ASSERT_TRUE(reader.SetRecordSize(4));
  int stepIndex = 0;
  for (const BlockStep& step : GetParam().steps) {
    EXPECT_EQ(ReadBlock(reader, step.block), step.records) << "block " << stepIndex;
    EXPECT_EQ(reader.CarriedBytes(), step.carried) << "block " << stepIndex;
    ++stepIndex;
  }
  reader.Free();
}

const Bytes kA = Record(0x11111111, 0xA0A0A0A0);
const Bytes kB = Record(0x22222222, 0xB0B0B0B0);
const Bytes kC = Record(0x33333333, 0xC0C0C0C0);
const Read rA{0x11111111, 0xA0A0A0A0}, rB{0x22222222, 0xB0B0B0B0}, rC{0x33333333, 0xC0C0C0C0};

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

INSTANTIATE_TEST_SUITE_P(
    Blocks, LaneReaderCases,
    testing::Values(LaneCase{"TwelveThenTwelve",
                             {{Slice(Join({kA, kB, kC}), 0, 12), {rA}, 4},
                              {Slice(Join({kA, kB, kC}), 12, 12), {rB, rC}, 0}}},
                    // 16 bytes of idle fill, then a record whose header is 0.
                    LaneCase{"LeadingZerosDropWholeRecords",
                             {{Join({Bytes(20, 0), Slice(kA, 4, 4), kB}), {{0, 0xA0A0A0A0u}, rB}, 0}}},
                    LaneCase{"AllZeroBlockDropsNothing", {{Bytes(16, 0), {{0, 0}, {0, 0}}, 0}}},
                    LaneCase{"ResynchroniseOnlyTheFirstBlock",
                             {{kA, {rA}, 0}, {Join({Bytes(8, 0), kB}), {{0, 0}, rB}, 0}}},
                    LaneCase{"ShortBlockAfterCarryIsKept",
                             {{Slice(Join({kA, kB, kC}), 0, 10), {rA}, 2},
                              {Slice(Join({kA, kB, kC}), 10, 5), {}, 7},
                              {Slice(Join({kA, kB, kC}), 15, 9), {rB, rC}, 0}}},
                    LaneCase{"ShortBlockCompletingARecordWaitsForTheNext",
                             {{Slice(Join({kA, kB, kC}), 0, 12), {rA}, 4},
                              {Slice(Join({kA, kB, kC}), 12, 7), {}, 11},
                              {Slice(Join({kA, kB, kC}), 19, 5), {}, 16},
                              {kA, {rB, rC, rA}, 0}}},
                    LaneCase{
                        "EmptyBlocksChangeNothing",
                        {{Slice(kA, 0, 3), {}, 3}, {{}, {}, 3}, {Join({Slice(kA, 3, 5), kB}), {rA, rB}, 0}}}),
    [](const testing::TestParamInfo<LaneCase>& info) { return info.param.name; });

TEST(PALaneRecordReader, RandomBlocksOfARecordStreamGiveTheRecords) {
  std::mt19937 random(4711);
  for (int payload : {0, 4, 32, 61}) {
    const int recordSize = payload + 4;
    std::vector<Bytes> records(300);
    Bytes stream;
    for (Bytes& r : records) {
      r.resize(size_t(recordSize));
      for (uchar& b : r) b = uchar(random());
      r[0] |= 1;  // no record starts with zero bytes the resynchronisation could drop
      stream.insert(stream.end(), r.begin(), r.end());
    }
    PALaneRecordReader reader;
    ASSERT_TRUE(reader.SetRecordSize(payload));
    std::vector<Bytes> out;
    auto drain = [&](const uchar* data, size_t size) {
      reader.SetData(data, size);
      Bytes r(static_cast<size_t>(recordSize));
      qint32 header = 0;
      while (reader.ReadRecord(&header, r.data() + 4, payload)) {
        qToLittleEndian(header, r.data());
        out.push_back(r);
      }
    };
    size_t at = 0;
    while (at < stream.size()) {
      size_t n = 0;
      switch (random() % 4) {
        case 0:
          n = 0;
          break;
        case 1:
          n = random() % size_t(recordSize);
          break;
        case 2:
          n = size_t(recordSize) * (random() % 3) + 1 + random() % size_t(recordSize);
          break;
        default:
          n = size_t(recordSize) * (1 + random() % 4) - at % size_t(recordSize);
          break;
      }
      n = std::min(n, stream.size() - at);
      // Each block in its own allocation, so ASan sees any read past it.
      Bytes block(stream.begin() + long(at), stream.begin() + long(at + n));
      drain(n ? block.data() : nullptr, n);
      at += n;
    }
    // Records that short blocks left in the carry come out with the next block.
    Bytes last = records.front();
    drain(last.data(), last.size());
    ASSERT_EQ(out.size(), records.size() + 1) << payload;
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(out[i], records[i]) << payload << " " << i;
    EXPECT_EQ(reader.CarriedBytes(), 0u);
  }
}

TEST(PALaneRecordReader, BoundsItsInputs) {
  PALaneRecordReader reader;
  const Bytes block = Join({kA, kB});
  reader.SetData(block.data(), block.size());
  qint32 header = 0;
  EXPECT_FALSE(reader.ReadRecord(&header, nullptr, 0)) << "no record size yet";
  EXPECT_FALSE(reader.SetRecordSize(-1));
  EXPECT_FALSE(reader.SetRecordSize(PALaneRecordReader::kMaxPayloadBytes + 1));
  ASSERT_TRUE(reader.SetRecordSize(2));
  EXPECT_EQ(reader.RecordSize(), 6);
  reader.SetData(block.data(), block.size());
  // A caller asking for more payload than a record holds gets the record's.
  uchar payload[8];
  std::fill(std::begin(payload), std::end(payload), uchar(0xEE));
  ASSERT_TRUE(reader.ReadRecord(&header, payload, 8));
  EXPECT_EQ(header, 0x11111111);
  EXPECT_EQ(payload[1], 0xA0);
  EXPECT_EQ(payload[2], 0xEE);
  reader.SetData(nullptr, 100);
  EXPECT_FALSE(reader.ReadRecord(&header, payload, 2));
}

}  // namespace
