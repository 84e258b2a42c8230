#include "device/capture/LANonTrWaveConverterLive.h"
#include "device/capture/XRNTrWaveConverterLive.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"
#include "records/CaptureRecordWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// The live converters turn device chunks into the page store's records.
namespace {

constexpr quint64 kStep = 10000;  // ps per sample at 100 MHz

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(w >> (8 * k)));
  return out;
}

std::vector<StoreRecord> Drain(TrWaveConverterLive& converter, WfmDataStore& store) {
  converter.AppendBufferToWfmList(&store, nullptr);
  return StoreContents(store);
}

struct RawCase {
  const char* name;
  int channels;
  bool stateMode;
  bool highRate;
  std::vector<std::vector<uint8_t>> chunks;  // each chunk is appended to the store after conversion
  std::vector<StoreRecord> expected;
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class LiveRawConverterTest : public ::testing::TestWithParam<RawCase> {};

TEST_P(LiveRawConverterTest, StoresTheExpectedRecords) {
  const RawCase& c = GetParam();
  WfmDataStore store;
  store.Create();
  LANonTrWaveConverterLive converter(c.channels, 100000000, c.highRate, c.stateMode, &store);
  for (const auto& chunk : c.chunks) {
    converter.AppendData(chunk.data(), qint64(chunk.size()));
    converter.AppendBufferToWfmList(&store, nullptr);
  }
  EXPECT_EQ(StoreContents(store), c.expected);
}

std::vector<uint8_t> Bytes128(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  return Words({w0, w1, w2, w3});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveRawConverterTest,
    ::testing::Values(RawCase{"Timing16Alternating",
                              16,
                              false,
                              false,
                              {Words({0xAAAA5555, 0xAAAA5555})},
                              {Rec(0, 0xAAAA, 2), Rec(kStep, 0x5555, 2), Rec(2 * kStep, 0xAAAA, 2),
                               Rec(3 * kStep, 0x5555, 2)}},
                      // A quiet chunk appends the held value at the time after it.
                      RawCase{"Timing16QuietChunkKeepsTimeMoving",
                              16,
                              false,
                              false,
                              {Words({0xAAAAAAAA, 0xAAAAAAAA}), Words({0xAAAAAAAA, 0xAAAAAAAA})},
                              {Rec(0, 0xAAAA, 2), Rec(8 * kStep, 0xAAAA, 2)}},
                      RawCase{"State16EverySample",
                              16,
                              true,
                              false,
                              {Words({0x12341234, 0x00FF00FF})},
                              {Rec(0, 0x1234, 2), Rec(kStep, 0x1234, 2), Rec(2 * kStep, 0x00FF, 2),
                               Rec(3 * kStep, 0x00FF, 2)}},
                      RawCase{"Raw64HalvesSwapped",
                              64,
                              false,
                              false,
                              {Words({0xF0000001, 0x12345678})},
                              {Rec(0, 0xF000000112345678ull, 8)}},
                      RawCase{"Raw64HighRateLosesTopNibble",
                              64,
                              false,
                              true,
                              {Words({0xF0000001, 0x12345678})},
                              {Rec(0, 0x0000001012345678ull, 8)}},
                      RawCase{"Raw128WordsReversed",
                              128,
                              false,
                              false,
                              {Bytes128(0x44444444, 0x33333333, 0x22222222, 0x11111111)},
                              {Rec(0, 0x2222222211111111ull, 16, 0x4444444433333333ull)}},
                      // A 7-byte chunk converts one word and holds three bytes.
                      RawCase{"Raw16ChunkCutInsideAWord",
                              16,
                              false,
                              false,
                              {{0x55, 0x55, 0xAA, 0xAA, 0x33, 0x33, 0xCC}, {0xCC}},
                              {Rec(0, 0xAAAA, 2), Rec(kStep, 0x5555, 2), Rec(2 * kStep, 0xCCCC, 2),
                               Rec(3 * kStep, 0x3333, 2)}},
                      // 24 channels: one sample per word, every record padded to the store's four bytes.
                      RawCase{"Raw24StaysInStep",
                              24,
                              false,
                              false,
                              {Words({0xABCDEF00, 0x12345600, 0x12345600, 0x00000100})},
                              {Rec(0, 0xABCDEF, 4), Rec(kStep, 0x123456, 4), Rec(3 * kStep, 0x000001, 4)}},
                      RawCase{"Raw8FourSamplesPerWord",
                              8,
                              false,
                              false,
                              {Words({0x01020203})},
                              {Rec(0, 0x01, 1), Rec(kStep, 0x02, 1), Rec(3 * kStep, 0x03, 1)}}));

TEST(LiveRawConverter, FlushRepeatsTheLastValueAtTheCurrentTime) {
  WfmDataStore store;
  store.Create();
  LANonTrWaveConverterLive converter(16, 100000000, false, false, &store);
  converter.FlushLastSample();
  EXPECT_EQ(converter.PendingCount(), 0) << "nothing to repeat before the first sample";
  const auto chunk = Words({0x12341234, 0x12341234, 0x12345678});
  converter.AppendData(chunk.data(), qint64(chunk.size()));
  converter.FlushLastSample();
  EXPECT_EQ(Drain(converter, store), (std::vector<StoreRecord>{Rec(0, 0x1234, 2), Rec(5 * kStep, 0x5678, 2),
                                                               Rec(6 * kStep, 0x5678, 2)}));
}

TEST(LiveRawConverter, PartialRecordDroppedAndLoggedOnce) {
  WfmDataStore store;
  store.Create();
  LANonTrWaveConverterLive converter(128, 100000000, false, false, &store);
  std::vector<QByteArray> lines;
  converter.SetLogSink([&](const QByteArray& line) { lines.push_back(line); });
  const std::vector<uint8_t> twelve(12, 0x77);
  converter.AppendData(twelve.data(), 12);
  EXPECT_EQ(converter.HeldPartialBytes(), 12u);
  converter.DropPartialRecord();
  EXPECT_EQ(converter.HeldPartialBytes(), 0u);
  converter.AppendData(twelve.data(), 12);
  converter.DropPartialRecord();
  converter.DropPartialRecord();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].toStdString(),
            "TrWaveConverterLive: 12 byte(s) of a record before a fw info dropped, the Live stream was out "
            "of step");
  EXPECT_EQ(converter.PendingCount(), 0);
}

// Time-stamp records: 16 channels, 4 samples per clock, a 14-bit delta in a
// 16-bit field: 10-byte records, stepped in 20-byte pairs.
class LiveTimeStampConverterTest : public ::testing::Test {
 protected:
  static constexpr quint64 kRate = 800000000;
  static constexpr quint64 kTick = 5000;  // 200 MHz trigger clock
  static constexpr quint64 kSample = 1250;

  sim::TimeStampFormat Format() const {
    sim::TimeStampFormat f;
    f.slices = 4;
    f.sampleBits = 16;
    f.lengthCode = 14;
    return f;
  }
  std::unique_ptr<XRNTrWaveConverterLive> Make(WfmDataStore& store) {
    store.Create();
    auto c = std::make_unique<XRNTrWaveConverterLive>(4, 16, 0, 0, kRate, false, true, 14, false, &store);
    c->SetLogSink([this](const QByteArray& line) { lines.push_back(line); });
    return c;
  }
  static std::array<sim::SampleWord, 4> Slices(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    std::array<sim::SampleWord, 4> s;
    s[0].lo = a;
    s[1].lo = b;
    s[2].lo = c;
    s[3].lo = d;
    return s;
  }
  std::vector<QByteArray> lines;
};

TEST_F(LiveTimeStampConverterTest, LayoutOfTenByteRecordsInPairs) {
  WfmDataStore store;
  auto c = Make(store);
  EXPECT_EQ(c->RecordLength(), 10);
  EXPECT_TRUE(c->Paired());
  EXPECT_EQ(c->UnitLength(), 20);
  EXPECT_EQ(c->PsPerTick(), kTick);
  EXPECT_EQ(store.recordBytes, 2);
}

// A pair written by hand: record 1 = delta 3, samples 1, 1, 2, 2; record 2 =
// delta 1, samples 2, 2, 2, 3. Bits run from the top of each LE word down.
TEST_F(LiveTimeStampConverterTest, HandWrittenPairConverts) {
  // Stream bits: 0003 0001 0001 0002 0002 | 0001 0002 0002 0002 0003 (16-bit fields)
  const std::vector<uint8_t> pair = Words({0x00030001, 0x00010002, 0x00020001, 0x00020002, 0x00020003});
  WfmDataStore store;
  auto c = Make(store);
  c->AppendData(pair.data(), qint64(pair.size()));
  EXPECT_EQ(Drain(*c, store),
            (std::vector<StoreRecord>{Rec(3 * kTick, 1, 2), Rec(3 * kTick + 2 * kSample, 2, 2),
                                      Rec(4 * kTick + 3 * kSample, 3, 2)}));
  // The writer lays the same pair out byte for byte.
  std::vector<uint8_t> written;
  sim::CaptureRecordWriter writer(written);
  ASSERT_TRUE(writer.BeginTimeStamps(Format()));
  auto s1 = Slices(1, 1, 2, 2);
  auto s2 = Slices(2, 2, 2, 3);
  writer.AppendTimeStampRecord(3, s1.data());
  writer.AppendTimeStampRecord(1, s2.data());
  EXPECT_EQ(written, pair);
}

TEST_F(LiveTimeStampConverterTest, LeadingDeltaZeroRecordsAreSkipped) {
  std::vector<uint8_t> bytes;
  sim::CaptureRecordWriter writer(bytes);
  ASSERT_TRUE(writer.BeginTimeStamps(Format()));
  auto junk = Slices(9, 9, 9, 9);
  auto real = Slices(5, 5, 5, 5);
  writer.AppendTimeStampRecord(0, junk.data());
  writer.AppendTimeStampRecord(0, junk.data());
  writer.AppendTimeStampRecord(2, real.data());
  writer.FinishTimeStamps(false);
  WfmDataStore store;
  auto c = Make(store);
  c->AppendData(bytes.data(), qint64(bytes.size()));
  EXPECT_EQ(Drain(*c, store), (std::vector<StoreRecord>{Rec(2 * kTick, 5, 2)}));
}

TEST_F(LiveTimeStampConverterTest, ZeroPairDropsTheRestOfTheChunkLoggedOncePerRun) {
  std::vector<uint8_t> bytes;
  sim::CaptureRecordWriter writer(bytes);
  ASSERT_TRUE(writer.BeginTimeStamps(Format()));
  auto a = Slices(1, 1, 1, 1);
  auto b = Slices(2, 2, 2, 2);
  writer.AppendTimeStampRecord(1, a.data());
  writer.AppendTimeStampRecord(1, a.data());
  bytes.insert(bytes.end(), 20, 0);
  writer.AppendTimeStampRecord(1, b.data());
  writer.AppendTimeStampRecord(1, b.data());
  WfmDataStore store;
  auto c = Make(store);
  c->AppendData(bytes.data(), qint64(bytes.size()));
  c->AppendData(bytes.data(), qint64(bytes.size()));
  const auto records = Drain(*c, store);
  for (const StoreRecord& r : records) EXPECT_NE(r.bytes[0], 2) << "a sample after the zero pair was kept";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].toStdString(),
            "XRNTrWaveConverterLive: zero block in Live data, the rest of the read is skipped; logged once");
}

TEST_F(LiveTimeStampConverterTest, FlushBeforeAnyRecordDoesNothing) {
  WfmDataStore store;
  auto c = Make(store);
  c->FlushLastSample();
  EXPECT_EQ(c->PendingCount(), 0);
  // And after records it repeats the last value, not the one before it.
  const std::vector<uint8_t> pair = Words({0x00030001, 0x00010002, 0x00020001, 0x00020002, 0x00020003});
  c->AppendData(pair.data(), qint64(pair.size()));
  c->FlushLastSample();
  const auto records = Drain(*c, store);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), Rec(4 * kTick, 3, 2));
}

TEST(LiveTimeStampConverter, MoreThanFortySamplesPerClockIsRefused) {
  EXPECT_TRUE(XRNTrWaveConverterLive::CheckSettings(40, 16).isEmpty());
  EXPECT_FALSE(XRNTrWaveConverterLive::CheckSettings(41, 16).isEmpty());
}

// Records from the writer convert into the samples the writer was given,
// whatever the chunk cuts.
struct RoundTripCase {
  const char* name;
  int slices;
  int bits;
  int code;
  quint64 rate;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class LiveTimeStampRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LiveTimeStampRoundTrip, StoreHoldsTheWrittenChanges) {
  const RoundTripCase& p = GetParam();
  sim::TimeStampFormat f;
  f.slices = p.slices;
  f.sampleBits = p.bits;
  f.lengthCode = p.code;
  ASSERT_TRUE(f.IsValid());
  std::mt19937 rng(unsigned(p.slices * 131 + p.bits));
  std::vector<uint8_t> bytes;
  sim::CaptureRecordWriter writer(bytes);
  ASSERT_TRUE(writer.BeginTimeStamps(f));
  const quint64 clock = p.rate / quint64(p.slices);
  const quint64 tick = quint64(1e12 / double(clock));
  const int outBytes = (p.bits + 7) / 8;
  const int storeBytes = WfmDataStore::RoundedSampleBits(p.bits) / 8;
  std::vector<StoreRecord> expected;
  std::vector<uint8_t> last;
  quint64 t = 0;
  for (int r = 0; r < 3001; ++r) {
    const uint32_t delta = 1 + rng() % 200;
    t += delta;
    std::vector<sim::SampleWord> s(size_t(p.slices));
    for (int j = 0; j < p.slices; ++j) {
      sim::SampleWord w;
      if (rng() % 3 == 0 && !last.empty()) {
        for (int k = 0; k < outBytes; ++k)
          (k < 8 ? w.lo : w.hi) |= uint64_t(last[size_t(k)]) << (8 * (k % 8));
      } else {
        w.lo = (uint64_t(rng()) << 32 | rng());
        w.hi = (uint64_t(rng()) << 32 | rng());
        if (p.bits < 64) w.lo &= (uint64_t(1) << p.bits) - 1;
        w.hi = p.bits > 64 ? (p.bits == 128 ? w.hi : w.hi & ((uint64_t(1) << (p.bits - 64)) - 1)) : 0;
      }
      s[size_t(j)] = w;
      std::vector<uint8_t> v(size_t(storeBytes), 0);
      for (int k = 0; k < outBytes; ++k) v[size_t(k)] = uint8_t((k < 8 ? w.lo : w.hi) >> (8 * (k % 8)));
      if (v != last) {
        StoreRecord rec;
        rec.time = tick * t + quint64(1e12 / double(p.rate) * j);
        rec.bytes = v;
        expected.push_back(rec);
        last = v;
      }
    }
    ASSERT_TRUE(writer.AppendTimeStampRecord(delta, s.data()));
  }
  writer.FinishTimeStamps(false);

  std::mt19937 cut(7);
  WfmDataStore store;
  store.Create();
  XRNTrWaveConverterLive c(p.slices, p.bits, 0, 0, p.rate, false, true, p.code, false, &store);
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min<size_t>(bytes.size() - at, 1 + cut() % 97);
    c.AppendData(bytes.data() + at, qint64(n));
    at += n;
  }
  auto got = Drain(c, store);
  // Held-sample records repeat the last value at a chunk's end time; they
  // are not changes.
  std::vector<StoreRecord> changes;
  for (const StoreRecord& r : got)
    if (changes.empty() || r.bytes != changes.back().bytes) changes.push_back(r);
  for (size_t i = 0; i < std::min(changes.size(), expected.size()); ++i)
    ASSERT_EQ(changes[i], expected[i]) << "record " << i;
  EXPECT_EQ(changes.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveTimeStampRoundTrip,
                         ::testing::Values(RoundTripCase{"Ch16x4Width14", 4, 16, 14, 800000000},
                                           RoundTripCase{"Ch32x1Default", 1, 32, -1, 100000000},
                                           RoundTripCase{"Ch8x2Width14", 2, 8, 14, 400000000},
                                           RoundTripCase{"Ch64x1Width30", 1, 64, 30, 200000000},
                                           RoundTripCase{"Ch128x1Full32", 1, 128, 32, 200000000},
                                           RoundTripCase{"Ch24x1Padded", 1, 24, 22, 100000000}));

}  // namespace

namespace {

// Random bytes in random cuts (a stream that is out of step or garbled)
// never read outside a chunk, whatever the layout.
TEST(LiveConvertersOnGarbage, RandomChunksConvertWithoutFault) {
  std::mt19937 rng(99);
  std::vector<uint8_t> bytes(1 << 16);
  for (auto& b : bytes) b = uint8_t(rng());
  struct Layout {
    int slices, bits, code;
  };
  for (int channels : {4, 8, 16, 24, 32, 40, 64, 128}) {
    WfmDataStore store;
    store.Create();
    LANonTrWaveConverterLive raw(channels, 100000000, channels == 64, false, &store);
    for (size_t at = 0; at < bytes.size();) {
      const size_t n = std::min<size_t>(bytes.size() - at, rng() % 41);
      raw.AppendData(bytes.data() + at, qint64(n));
      at += n;
      if (rng() % 7 == 0) raw.DropPartialRecord();
    }
    raw.FlushLastSample();
    raw.AppendBufferToWfmList(&store, nullptr);
    EXPECT_EQ(store.Count() * store.recordBytes, store.samples->count()) << channels;
  }
  for (const Layout& l : {Layout{1, 16, -1}, Layout{4, 16, 14}, Layout{3, 24, 22}, Layout{40, 128, 32},
                          Layout{2, 8, 14}, Layout{8, 64, 30}}) {
    WfmDataStore store;
    store.Create();
    XRNTrWaveConverterLive ts(l.slices, l.bits, 0, 0, 1000000000, l.slices == 8, l.slices != 8, l.code, false,
                              &store);
    ts.SetLogSink([](const QByteArray&) {});
    for (size_t at = 0; at < bytes.size();) {
      const size_t n = std::min<size_t>(bytes.size() - at, rng() % 97);
      ts.AppendData(bytes.data() + at, qint64(n));
      at += n;
    }
    ts.FlushLastSample();
    ts.AppendBufferToWfmList(&store, nullptr);
    EXPECT_EQ(store.Count() * store.recordBytes, store.samples->count()) << l.bits;
  }
}

}  // namespace
