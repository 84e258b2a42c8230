#include "device/records/tests/GeneratedCapture.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/TimeStampRecordParser.h"
#include "device/wfm/WfmDataStore.h"

#include <gtest/gtest.h>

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

  TimeStampRecordParser parser;
  ASSERT_TRUE(parser.Configure(c.slices, c.sampleBits, c.ext, 0, c.rate, c.shift, c.noGap, c.code));
  WfmDataStore store;
  store.Create();
  MemoryCaptureSource source(g.bytes, c.chunk);
  std::vector<uchar> buffer(4096);
  parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);

  const std::vector<StoreRecord> got = StoreContents(store);
  ASSERT_EQ(got.size(), g.truth.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], g.truth[i]) << "record " << i;
  quint64 t = 0;
  EXPECT_EQ(parser.GetTriggerTime(&t), g.trigger);
  EXPECT_EQ(t, g.triggerTime);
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

}  // namespace
