#include "TempDir.h"
#include "device/records/TimeStampRecordParser.h"
#include "device/records/tests/GeneratedCapture.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/wfm/WfmDataStore.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>
#include <string>

// Captures written by the analyzer's record writer, read back by the
// parser into a store, equal the samples they were generated from.
namespace {

struct RoundTripCase {
  const char* name;
  int slices;
  int sampleBits;
  int ext;
  int code;
  quint64 rate;
  bool shift;
  bool noGap;
  size_t chunk;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RecordRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecordRoundTripTest, StoreEqualsTheGeneratedSamples) {
  const RoundTripCase& c = GetParam();
  TimingCaptureSpec spec;
  spec.format.slices = c.slices;
  spec.format.sampleBits = c.sampleBits;
  spec.format.extensionWords = c.ext;
  spec.format.lengthCode = c.code;
  ASSERT_TRUE(spec.format.IsValid());
  spec.rate = c.rate;
  spec.shift = c.shift;
  spec.noGap = c.noGap;
  spec.records = 2001;
  spec.triggerRecord = c.code == 32 ? -1 : 777;
  spec.seed = unsigned(c.slices * 1000 + c.sampleBits);
  const GeneratedCapture g = GenerateTimingCapture(spec);

  // The case's own chunk length, then random cuts from one byte up.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    TimeStampRecordParser parser;
    ASSERT_TRUE(parser.Configure(c.slices, c.sampleBits, c.ext, 0, c.rate, c.shift, c.noGap, c.code));
    WfmDataStore store;
    store.Create();
    MemoryCaptureSource source(g.bytes, c.chunk);
    if (pass > 0) source.SetRandomChunks(unsigned(pass), pass == 1 ? 7 : 3000);
    std::vector<uchar> buffer(4096);
    parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);

    const std::vector<StoreRecord> got = StoreContents(store);
    ASSERT_EQ(got.size(), g.truth.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], g.truth[i]) << "record " << i;
    quint64 t = 0;
    EXPECT_EQ(parser.GetTriggerTime(&t), g.trigger);
    EXPECT_EQ(t, g.triggerTime);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Captures, RecordRoundTripTest,
    ::testing::Values(RoundTripCase{"r200M_16bit_paired", 1, 16, 0, -1, 200000000, false, false, 1000},
                      RoundTripCase{"r200M_32bit_ext1", 1, 32, 1, -1, 200000000, false, true, 13},
                      RoundTripCase{"r200M_128bit", 1, 128, 0, -1, 200000000, false, true, 4096},
                      RoundTripCase{"r200M_128bit_gap", 1, 128, 0, -1, 200000000, false, false, 999},
                      RoundTripCase{"r100M_48bit_paired_gap", 1, 48, 0, -1, 100000000, false, false, 77},
                      RoundTripCase{"r1G_32bit_ext2", 4, 32, 2, -1, 1000000000, false, false, 1024},
                      RoundTripCase{"r1G_64bit_gap", 4, 64, 0, -1, 1000000000, false, false, 333},
                      RoundTripCase{"r1G_48bit_code32", 2, 48, 0, 32, 500000000, false, true, 4096},
                      RoundTripCase{"r2G_32bit_shift", 8, 32, 1, -1, 2000000000, true, false, 1000},
                      RoundTripCase{"r2G_64bit_shift", 8, 64, 0, -1, 2000000000, true, false, 1000},
                      RoundTripCase{"r2_4G_16bit", 8, 16, 0, -1, 2400000000ull, false, false, 4000},
                      RoundTripCase{"r5G_16bit_code14_paired", 20, 16, 0, 14, 5000000000ull, false, true, 17},
                      RoundTripCase{"r5G_32bit_code30", 20, 32, 1, 30, 5000000000ull, false, false, 4096}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Compact state records (two samples each) written by the record writer
// come back as every valid sample, in the store and in the State file,
// however the data is cut into chunks.
struct CompactCase {
  const char* name;
  int sampleBits;  // 128 or 48
  size_t maxChunk;
};

void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class CompactStateRoundTripTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactStateRoundTripTest, StoreAndStateFileHoldEveryValidSample) {
  const CompactCase& c = GetParam();
  const bool wide = c.sampleBits == 128;
  const quint64 rate = 100000000;
  const quint64 tick = 1000000000000ull / rate;
  std::mt19937_64 rng(unsigned(c.sampleBits + c.maxChunk));
  std::vector<uint8_t> bytes;
  sim::CaptureRecordWriter writer(bytes);
  std::vector<StoreRecord> expected;
  std::vector<uint8_t> state;
  quint64 t = 0;
  bool trigger = false;
  quint64 triggerTime = 0;
  for (int r = 0; r < 400; ++r) {
    // At least two ticks apart, so that a record's second sample never
    // shares its time with the next record's first.
    const uint32_t delta = 2 + uint32_t(rng() % 100);
    // The first record holds samples; after it, invalid records still count
    // their delta and may mark the trigger, but give no sample.
    const int count = r == 0 ? 2 : int(rng() % 3);
    const bool valid = r == 0 || rng() % 5 != 0;
    const bool trig = r == 123;
    t += delta;
    sim::SampleWord wideSamples[2];
    uint64_t narrowSamples[2];
    for (int k = 0; k < 2; ++k) {
      wideSamples[k] = {rng(), rng()};
      narrowSamples[k] = rng() & 0xFFFFFFFFFFFFull;
    }
    if (wide) {
      writer.AppendCompactState128(delta, count, wideSamples, trig, valid);
    } else {
      writer.AppendCompactState48(delta, count, narrowSamples, trig, valid);
    }
    if (trig) {
      trigger = true;
      triggerTime = t * tick;
    }
    if (!valid) continue;
    for (int k = 0; k < count; ++k) {
      StoreRecord rec = wide ? Rec(t * tick + quint64(k) * tick, wideSamples[k].lo, 16, wideSamples[k].hi)
                             : Rec(t * tick + quint64(k) * tick, narrowSamples[k], 8);
      state.insert(state.end(), rec.bytes.begin(), rec.bytes.end());
      expected.push_back(rec);
    }
  }
  // The end: a record of zeros.
  bytes.insert(bytes.end(), size_t(wide ? sim::kCompactState128Bytes : sim::kCompactState48Bytes), 0);

  TempDir dir;
  TimeStampRecordParser parser;
  parser.SetWorkingDirectory(dir.path());
  ASSERT_TRUE(parser.Configure(1, wide ? 128 : 48, 0, 0, rate, false, !wide, -1));
  WfmDataStore store;
  store.Create();
  MemoryCaptureSource source(bytes, c.maxChunk);
  source.SetRandomChunks(7, c.maxChunk);
  std::vector<uchar> buffer(4096);
  if (wide) {
    parser.ConvertStateRecords128(buffer.data(), buffer.size(), source, store, true);
  } else {
    parser.ConvertStateRecords48(buffer.data(), buffer.size(), source, store, true);
  }
  EXPECT_EQ(StoreContents(store), expected);
  quint64 got = 0;
  EXPECT_EQ(parser.GetTriggerTime(&got), trigger);
  EXPECT_EQ(got, triggerTime);
  QFile file(parser.StateFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), state);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CompactStateRoundTripTest,
    ::testing::Values(CompactCase{"wide_small_chunks", 128, 5}, CompactCase{"wide_large_chunks", 128, 1000},
                      CompactCase{"narrow_small_chunks", 48, 3}, CompactCase{"narrow_large_chunks", 48, 700}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

}  // namespace
