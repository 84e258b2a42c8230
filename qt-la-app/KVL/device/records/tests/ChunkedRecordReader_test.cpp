#include "device/records/ChunkedRecordReader.h"

#include "records/CaptureRecordWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// Records written by the analyzer's record writer, cut into chunks at random
// places, come out of the reader whole and in order; the reader is the
// writer's inverse whatever the chunking.
namespace {

using Bytes = std::vector<uint8_t>;

quint32 Word0(const uchar* record) {
  return quint32(record[0]) | quint32(record[1]) << 8 | quint32(record[2]) << 16 | quint32(record[3]) << 24;
}

// A stretch of records of one kind and the delta each one carries in the
// low 24 bits of its first word.
struct WrittenRecords {
  Bytes bytes;
  int recordBytes = 0;
  std::vector<quint32> deltas;
};

struct RecordKind {
  const char* name;
  WrittenRecords (*write)(int count);
};

WrittenRecords TimeStamps(int count) {
  WrittenRecords w;
  sim::CaptureRecordWriter writer(w.bytes);
  sim::TimeStampFormat f;
  f.slices = 4;
  f.sampleBits = 32;
  f.extensionWords = 1;
  writer.BeginTimeStamps(f);
  std::vector<sim::SampleWord> slices(4);
  for (int i = 0; i < count; ++i) {
    for (int s = 0; s < 4; ++s) slices[size_t(s)] = {uint64_t(i * 4 + s), 0};
    const quint32 delta = quint32(i % 1000 + 1);
    writer.AppendTimeStampRecord(delta, slices.data());
    w.deltas.push_back(delta);
  }
  writer.FinishTimeStamps(false);
  w.recordBytes = f.UnitBytes();
  return w;
}

WrittenRecords CompactState128(int count) {
  WrittenRecords w;
  sim::CaptureRecordWriter writer(w.bytes);
  for (int i = 0; i < count; ++i) {
    const sim::SampleWord samples[2] = {{uint64_t(i), 1}, {2, uint64_t(i)}};
    const quint32 delta = quint32(i + 7);
    writer.AppendCompactState128(delta, 2, samples, false);
    w.deltas.push_back(delta);
  }
  w.recordBytes = sim::kCompactState128Bytes;
  return w;
}

WrittenRecords CompactState48(int count) {
  WrittenRecords w;
  sim::CaptureRecordWriter writer(w.bytes);
  for (int i = 0; i < count; ++i) {
    const uint64_t samples[2] = {uint64_t(i), 0xABCDEF012345ull};
    const quint32 delta = quint32(3 * i + 1);
    writer.AppendCompactState48(delta, 1 + i % 2, samples, i == 5);
    w.deltas.push_back(delta);
  }
  w.recordBytes = sim::kCompactState48Bytes;
  return w;
}

WrittenRecords LaneRecords(int count) {
  WrittenRecords w;
  sim::CaptureRecordWriter writer(w.bytes);
  uint8_t lanes[sim::kFixedRecordSlices];
  for (int i = 0; i < count; ++i) {
    for (int s = 0; s < sim::kFixedRecordSlices; ++s) lanes[s] = uint8_t((i + s) & 0x1F);
    const quint32 delta = quint32(i * 11 % 4000 + 1);
    writer.AppendLaneRecord(delta, lanes, uint16_t(i & 0x3FF), i % 3 == 0);
    w.deltas.push_back(delta);
  }
  w.recordBytes = sim::kFixedRecordBytes;
  return w;
}

WrittenRecords BusRecords(int count) {
  WrittenRecords w;
  sim::CaptureRecordWriter writer(w.bytes);
  for (int i = 0; i < count; ++i) {
    const uint64_t slices[4] = {uint64_t(i), uint64_t(i + 1), 3, 4};
    const quint32 delta = quint32(i % 50 + 2);
    writer.AppendBusRecord(192, 2, delta, slices, 4);
    w.deltas.push_back(delta);
  }
  w.recordBytes = 192 / 8;
  return w;
}

// Chunk lengths of 1 to maxChunk bytes that add up to total.
std::vector<size_t> RandomCuts(size_t total, size_t maxChunk, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<size_t> cuts;
  for (size_t at = 0; at < total;) {
    const size_t n = std::min(total - at, 1 + size_t(rng() % maxChunk));
    cuts.push_back(n);
    at += n;
  }
  return cuts;
}

void PrintTo(const RecordKind& k, std::ostream* os) { *os << k.name; }

class RecordKindTest : public ::testing::TestWithParam<RecordKind> {};

TEST_P(RecordKindTest, RandomChunkCutsGiveBackTheWrittenRecords) {
  const WrittenRecords w = GetParam().write(300);
  ASSERT_EQ(w.bytes.size() % size_t(w.recordBytes), 0u);
  ASSERT_EQ(w.bytes.size() / size_t(w.recordBytes), w.deltas.size());
  // A partial record at the end of the data is held, never handed out.
  Bytes data = w.bytes;
  const Bytes tail(size_t(w.recordBytes - 1), 0x5A);
  data.insert(data.end(), tail.begin(), tail.end());

  // Chunks shorter than a record, about a record, and many records long.
  for (size_t maxChunk : {size_t(1), size_t(w.recordBytes - 1), size_t(w.recordBytes + 3), size_t(4096)}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("max chunk " + std::to_string(maxChunk) + ", seed " + std::to_string(seed));
      ChunkedRecordReader reader(w.recordBytes);
      Bytes joined;
      std::vector<quint32> deltas;
      size_t at = 0;
      for (size_t n : RandomCuts(data.size(), maxChunk, seed)) {
        reader.Walk(data.data() + at, n, [&](const uchar* record) {
          joined.insert(joined.end(), record, record + w.recordBytes);
          deltas.push_back(Word0(record) & 0xFFFFFFu);
          return true;
        });
        at += n;
      }
      EXPECT_EQ(joined, w.bytes);
      EXPECT_EQ(deltas, w.deltas);
      ASSERT_EQ(reader.HeldBytes(), tail.size());
      EXPECT_EQ(Bytes(reader.Held(), reader.Held() + reader.HeldBytes()), tail);
    }
  }
}

TEST_P(RecordKindTest, PullFormReadsTheSameRecords) {
  const WrittenRecords w = GetParam().write(200);
  const std::vector<size_t> cuts = RandomCuts(w.bytes.size(), 3 * size_t(w.recordBytes), 9);
  size_t next = 0;
  size_t at = 0;
  auto source = [&](const uchar** data, quint64* n) {
    if (next == cuts.size()) return false;
    *data = w.bytes.data() + at;
    *n = cuts[next];
    at += cuts[next++];
    return true;
  };
  ChunkedRecordReader reader(w.recordBytes);
  std::vector<quint32> deltas;
  while (const uchar* record = reader.NextFrom(source)) deltas.push_back(Word0(record) & 0xFFFFFFu);
  EXPECT_EQ(deltas, w.deltas);
  EXPECT_EQ(reader.HeldBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordKindTest,
                         ::testing::Values(RecordKind{"TimeStampUnits", TimeStamps},
                                           RecordKind{"CompactState128", CompactState128},
                                           RecordKind{"CompactState48", CompactState48},
                                           RecordKind{"LaneRecords", LaneRecords},
                                           RecordKind{"BusRecords", BusRecords}),
                         [](const ::testing::TestParamInfo<RecordKind>& info) {
                           return std::string(info.param.name);
                         });

TEST(ChunkedRecordReaderTest, StoppingKeepsTheRestOfTheChunkUnread) {
  const Bytes data = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  ChunkedRecordReader reader(4);
  std::vector<quint32> seen;
  EXPECT_FALSE(reader.Walk(data.data(), data.size(), [&](const uchar* r) {
    seen.push_back(Word0(r));
    return seen.size() < 2;
  }));
  EXPECT_EQ(seen, (std::vector<quint32>{1, 2}));
  const uchar* third = reader.Next();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Word0(third), 3u);
}

TEST(ChunkedRecordReaderTest, ResetForgetsHeldBytesAndLengthZeroHandsOutNothing) {
  const Bytes data = {1, 2, 3, 4, 5, 6};
  ChunkedRecordReader reader(4);
  reader.Feed(data.data(), 6);
  ASSERT_NE(reader.Next(), nullptr);
  EXPECT_EQ(reader.Next(), nullptr);
  EXPECT_EQ(reader.HeldBytes(), 2u);
  reader.Reset(4);
  EXPECT_EQ(reader.HeldBytes(), 0u);
  reader.Feed(data.data(), 4);
  const uchar* r = reader.Next();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Word0(r), 0x04030201u) << "no bytes of the earlier chunk";

  reader.Reset(0);
  reader.Feed(data.data(), data.size());
  EXPECT_EQ(reader.Next(), nullptr);
  EXPECT_EQ(reader.HeldBytes(), 0u);
  reader.Feed(nullptr, 100);
  EXPECT_EQ(reader.Next(), nullptr);
}

}  // namespace
