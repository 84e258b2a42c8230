#include "device/records/XRNConvertWfmThread.h"

#include "CaptureEngine.h"
#include "TempDir.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"
#include "records/CaptureRecordWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Settings = XRNConvertWfmThread::Settings;

Bytes ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  return Bytes(all.begin(), all.end());
}

void PutLE(Bytes& out, uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

class ConvertThreadTest : public ::testing::Test {
 protected:
  // Runs the thread to its end and keeps its reports.
  void Run(MemoryCaptureSource& source, Settings settings) {
    settings.workingDirectory = dir.path();
    settings.tempDirectory = dir.path();
    store.Create();
    thread = std::make_unique<XRNConvertWfmThread>(store, source, buffer.data(), buffer.size(), settings);
    trigSpy = std::make_unique<QSignalSpy>(thread.get(), &XRNConvertWfmThread::UpdateTrigPos);
    doneSpy = std::make_unique<QSignalSpy>(thread.get(), &XRNConvertWfmThread::Done);
    if (exitFirst) thread->onExitStop();
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
  }
  bool Triggered(quint64* pos) const {
    if (trigSpy->count() != 1) return false;
    *pos = trigSpy->at(0).at(0).value<quint64>();
    return trigSpy->at(0).at(1).toBool();
  }

  TempDir dir;
  WfmDataStore store;
  std::vector<uchar> buffer = std::vector<uchar>(4096);
  std::unique_ptr<XRNConvertWfmThread> thread;
  std::unique_ptr<QSignalSpy> trigSpy;
  std::unique_ptr<QSignalSpy> doneSpy;
  bool exitFirst = false;
};

struct SimCase {
  quint64 rate;
  int channelWidth;
  int extensionWords;
  bool noGap;
};

void PrintTo(const SimCase& c, std::ostream* os) {
  *os << c.rate << " Hz, " << c.channelWidth << " channels, " << c.extensionWords << " extension words"
      << (c.noGap ? ", no gap" : "");
}

class SimulatedCaptureTest : public ConvertThreadTest, public ::testing::WithParamInterface<SimCase> {};

// A capture of the simulated analyzer, written as time-stamp records, turns
// into the store's runs of its samples with the trigger in place.
TEST_P(SimulatedCaptureTest, TimeStampCaptureBecomesTheStoreWithItsTrigger) {
  const SimCase& c = GetParam();
  simanalyzer::CaptureSettings cs;
  cs.sampleRateHz = c.rate;
  cs.channelWidth = c.channelWidth;
  cs.channelMask = c.channelWidth == 32 ? 0xFFFFFFFFu : (1u << c.channelWidth) - 1;
  cs.sampleCount = 40000;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(cs, 7);
  ASSERT_EQ(truth.samples.size(), 40000u);

  sim::TimeStampFormat format;
  format.slices = sim::SlicesPerRecord(c.rate);
  format.sampleBits = c.channelWidth;
  format.extensionWords = c.extensionWords;
  std::vector<sim::SampleWord> samples;
  for (uint32_t s : truth.samples) samples.push_back({s, 0});
  Bytes bytes;
  sim::CaptureRecordWriter writer(bytes);
  const int64_t triggerSample = 12345;
  ASSERT_TRUE(writer.WriteSampleCapture(format, samples.data(), samples.size(), triggerSample));

  MemoryCaptureSource source(bytes, 1000);
  Settings s;
  s.sampleRate = c.rate;
  s.sampleBits = c.channelWidth;
  s.timeStampStorage = true;
  s.extensionWords = c.extensionWords;
  s.noGap = c.noGap;
  s.triggerFineOffset = 3;
  Run(source, s);

  // Sample j lies at tick j / slices + 1, (j % slices) periods into it.
  const quint64 tick = 1000000000000ull / (c.rate / quint64(format.slices));
  const quint64 period = 1000000000000ull / c.rate;
  const int width = WfmDataStore::RoundedSampleBits(c.channelWidth + (c.noGap ? 0 : 8)) / 8;
  std::vector<StoreRecord> expected;
  for (size_t j = 0; j < truth.samples.size(); ++j) {
    if (j == 0 || truth.samples[j] != truth.samples[j - 1]) {
      expected.push_back(Rec((j / size_t(format.slices) + 1) * tick + (j % size_t(format.slices)) * period,
                             truth.samples[j], width));
    }
  }
  const quint64 end = ((truth.samples.size() - 1) / size_t(format.slices) + 1) * tick;
  if (end > expected.back().time) expected.push_back(Rec(end, truth.samples.back(), width));
  const std::vector<StoreRecord> got = StoreContents(store);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;

  EXPECT_EQ(doneSpy->count(), 1);
  EXPECT_EQ(source.activityComputed, 1);
  quint64 pos = 0;
  ASSERT_TRUE(Triggered(&pos));
  EXPECT_EQ(pos, 3 * period + (quint64(triggerSample) / quint64(format.slices) + 1) * tick);
}

INSTANTIATE_TEST_SUITE_P(Rates, SimulatedCaptureTest,
                         ::testing::Values(SimCase{100000000, 16, 0, false}, SimCase{1000000000, 32, 1, true},
                                           SimCase{2000000000, 16, 2, true},
                                           SimCase{500000000, 8, 0, false}));

// Hands out its data and asks the thread to stop after the first chunk.
class StoppingSource : public MemoryCaptureSource {
 public:
  using MemoryCaptureSource::MemoryCaptureSource;
  bool ReadCaptureData(uchar* dest, quint64* count) override {
    if (reads == 1 && thread) thread->onExitStop();
    return MemoryCaptureSource::ReadCaptureData(dest, count);
  }
  XRNConvertWfmThread* thread = nullptr;
};

TEST_F(ConvertThreadTest, AnExitRequestStopsWithoutReports) {
  Bytes data;
  for (int i = 0; i < 100000; ++i) PutLE(data, uint32_t(i * 2654435761u), 4);
  StoppingSource source(data, 1024);
  Settings s;
  s.sampleRate = 100000000;
  s.sampleBits = 32;
  s.workingDirectory = dir.path();
  store.Create();
  XRNConvertWfmThread t(store, source, buffer.data(), buffer.size(), s);
  source.thread = &t;
  QSignalSpy trig(&t, &XRNConvertWfmThread::UpdateTrigPos);
  QSignalSpy done(&t, &XRNConvertWfmThread::Done);
  t.start();
  ASSERT_TRUE(t.wait(60000));
  EXPECT_TRUE(t.ExitRequested());
  EXPECT_EQ(trig.count(), 0);
  EXPECT_EQ(done.count(), 0);
  EXPECT_LE(source.reads, 2) << "the conversion stops at the next chunk";
  EXPECT_EQ(source.activityComputed, 0);
}

TEST_F(ConvertThreadTest, AnExitRequestBeforeTheStartGivesNoDone) {
  Bytes records;
  sim::CaptureRecordWriter writer(records);
  sim::TimeStampFormat f;
  const sim::SampleWord w[2] = {{1, 0}, {2, 0}};
  writer.WriteSampleCapture(f, w, 2, 0);
  MemoryCaptureSource source(records, 64);
  Settings s;
  s.sampleRate = 100000000;
  s.timeStampStorage = true;
  exitFirst = true;
  Run(source, s);
  EXPECT_EQ(trigSpy->count(), 0);
  EXPECT_EQ(doneSpy->count(), 0);
}

struct SampleCase {
  const char* name;
  int bits;
  bool noGap;
  bool stateClock;
  Bytes data;
  std::vector<StoreRecord> expected;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class SampleStorageTest : public ConvertThreadTest, public ::testing::WithParamInterface<SampleCase> {};

// Chunks of 100 bytes, then of 1 to 7 bytes, so that samples straddle them.
TEST_P(SampleStorageTest, StoresRuns) {
  const SampleCase& c = GetParam();
  for (bool randomCuts : {false, true}) {
    SCOPED_TRACE(randomCuts ? "random cuts" : "100-byte chunks");
    MemoryCaptureSource source(c.data, 100);
    if (randomCuts) source.SetRandomChunks(3, 7);
    Settings s;
    s.sampleRate = 1000000000;
    s.sampleBits = c.bits;
    s.noGap = c.noGap;
    s.stateClock = c.stateClock;
    Run(source, s);
    EXPECT_EQ(StoreContents(store), c.expected);
    EXPECT_EQ(doneSpy->count(), 1);
  }
}

Bytes Constant128(int n) {
  Bytes b;
  sim::CaptureRecordWriter w(b);
  for (int i = 0; i < n; ++i) w.AppendSample128({0x0000000300000004ull, 0x0000000100000002ull});
  return b;
}

Bytes Samples64(std::initializer_list<uint64_t> values) {
  Bytes b;
  sim::CaptureRecordWriter w(b);
  for (uint64_t v : values) w.AppendSample64(v);
  return b;
}

INSTANTIATE_TEST_SUITE_P(Widths, SampleStorageTest,
                         ::testing::Values(
                             // Constant samples: the first, and a closing one a period after the
                             // last once that lies at least 1,000,000 ps on.
                             SampleCase{"constant128_long",
                                        128,
                                        false,
                                        false,
                                        Constant128(2000),
                                        {Rec(0, 0x0000000300000004ull, 16, 0x0000000100000002ull),
                                         Rec(2000000, 0x0000000300000004ull, 16, 0x0000000100000002ull)}},
                             SampleCase{"constant128_short",
                                        128,
                                        false,
                                        false,
                                        Constant128(500),
                                        {Rec(0, 0x0000000300000004ull, 16, 0x0000000100000002ull)}},
                             // Without the no-gap layout device word 0 lands at bits 36-63.
                             SampleCase{"gap64",
                                        64,
                                        false,
                                        false,
                                        Samples64({0x123456789ABCDEF0ull}),
                                        {Rec(0, 0x234567809ABCDEF0ull, 8)}},
                             SampleCase{"nogap64",
                                        64,
                                        true,
                                        false,
                                        Samples64({0x123456789ABCDEF0ull, 0x123456789ABCDEF0ull, 1}),
                                        {Rec(0, 0x123456789ABCDEF0ull, 8), Rec(2000, 1, 8)}},
                             // A state capture keeps every sample, equal or not.
                             SampleCase{"state64",
                                        64,
                                        true,
                                        true,
                                        Samples64({5, 5, 5}),
                                        {Rec(0, 5, 8), Rec(1000, 5, 8), Rec(2000, 5, 8)}},
                             // Narrow 8-bit samples: four per word, most significant byte first.
                             SampleCase{"narrow8",
                                        8,
                                        false,
                                        false,
                                        Bytes{0x04, 0x03, 0x02, 0x01},
                                        {Rec(0, 1, 4), Rec(1000, 2, 4), Rec(2000, 3, 4), Rec(3000, 4, 4)}}),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ConvertThreadTest, TriggerFromSamples) {
  Bytes data;
  for (int i = 0; i < 300; ++i) PutLE(data, uint32_t(i & 1), 4);
  Settings s;
  s.sampleRate = 1000000000;
  s.sampleBits = 32;
  s.triggerIndex = 100;
  s.triggerFineOffset = 2;
  MemoryCaptureSource source(data, 1000);
  Run(source, s);
  quint64 pos = 0;
  ASSERT_TRUE(Triggered(&pos));
  EXPECT_EQ(pos, 102000u);

  s.triggerIndex = 1000;
  MemoryCaptureSource again(data, 1000);
  Run(again, s);
  EXPECT_FALSE(Triggered(&pos)) << "beyond the last sample";
  EXPECT_EQ(trigSpy->count(), 1);
}

TEST_F(ConvertThreadTest, StateFilesHoldTheWrittenSamples) {
  struct Row {
    int bits;
    Bytes data;
    Bytes state;
  };
  Bytes d128;
  Bytes s128;
  Bytes d16;
  Bytes s16;
  {
    sim::CaptureRecordWriter w(d128);
    for (uint64_t k = 0; k < 5; ++k) {
      const sim::SampleWord v{k * 0x0101010101010101ull, ~k};
      w.AppendSample128(v);
      PutLE(s128, v.lo, 8);
      PutLE(s128, v.hi, 8);
    }
    sim::CaptureRecordWriter n(d16);
    // Whole words: a padded half word would read as one more sample.
    const uint32_t v16[6] = {0x1234, 0xABCD, 0x1234, 0x0001, 0xFFFF, 0x8000};
    n.AppendNarrowSamples(16, v16, 6);
    for (uint32_t v : v16) PutLE(s16, v, 2);
  }
  const Row rows[] = {{128, d128, s128}, {16, d16, s16}, {64, Samples64({7, 7, 9}), Samples64({})}};
  for (const Row& r : rows) {
    Bytes expectedState = r.state;
    if (r.bits == 64) {
      for (uint64_t v : {7ull, 7ull, 9ull}) PutLE(expectedState, v, 8);
    }
    MemoryCaptureSource source(r.data, 24);
    Settings s;
    s.sampleRate = 50000000;
    s.sampleBits = r.bits;
    s.noGap = true;
    s.stateClock = true;
    s.writeStateFile = true;
    Run(source, s);
    ASSERT_FALSE(thread->StateFilePath().isEmpty()) << r.bits;
    EXPECT_TRUE(QFileInfo(thread->StateFilePath()).fileName().startsWith("State_"));
    EXPECT_EQ(ReadFile(thread->StateFilePath()), expectedState) << r.bits;
    QFile::remove(thread->StateFilePath());
  }
}

TEST_F(ConvertThreadTest, NarrowStateSamplesOfAShortChunk) {
  MemoryCaptureSource source(Bytes{0x04, 0x03, 0x02, 0x01, 0x06, 0x05}, 4096);
  Settings s;
  s.sampleRate = 50000000;
  s.sampleBits = 8;
  s.stateClock = true;
  s.writeStateFile = true;
  Run(source, s);
  EXPECT_EQ(store.Count(), 6);
  EXPECT_EQ(ReadFile(thread->StateFilePath()).size(), 6u);
}

TEST_F(ConvertThreadTest, TimeStampStateRecordsToTheStateFile) {
  Bytes records;
  sim::CaptureRecordWriter w(records);
  sim::TimeStampFormat f;
  ASSERT_TRUE(w.BeginTimeStamps(f));
  Bytes expectedState;
  for (uint32_t k = 0; k < 50; ++k) {
    const sim::SampleWord v{k % 3, 0};
    w.AppendTimeStampRecord(1 + k % 2, &v, sim::kRecordHoldsSamples | (k == 20 ? sim::kRecordTrigger : 0));
    PutLE(expectedState, v.lo, 4);
  }
  w.FinishTimeStamps(true);
  MemoryCaptureSource source(records, 100);
  Settings s;
  s.sampleRate = 100000000;
  s.sampleBits = 32;
  s.noGap = true;
  s.timeStampStorage = true;
  s.stateClock = true;
  s.writeStateFile = true;
  Run(source, s);
  EXPECT_EQ(ReadFile(thread->StateFilePath()), expectedState);
  EXPECT_EQ(store.Count(), 50);
  quint64 pos = 0;
  EXPECT_TRUE(Triggered(&pos));
}

TEST_F(ConvertThreadTest, AStateFileThatCannotBeCreatedStoresNothingButIsDone) {
  MemoryCaptureSource source(Samples64({1, 2}), 64);
  Settings s;
  s.sampleRate = 50000000;
  s.sampleBits = 64;
  s.stateClock = true;
  s.writeStateFile = true;
  s.workingDirectory = dir.file("no/such/folder");
  store.Create();
  XRNConvertWfmThread t(store, source, buffer.data(), buffer.size(), s);
  QSignalSpy trig(&t, &XRNConvertWfmThread::UpdateTrigPos);
  QSignalSpy done(&t, &XRNConvertWfmThread::Done);
  t.run();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(trig.count(), 0);
  EXPECT_EQ(done.count(), 1);
}

TEST_F(ConvertThreadTest, TwoDevicesOf128BitsLineUpOnTheirTriggers) {
  MemoryCaptureSource source;
  for (uint32_t d = 0; d < 2; ++d) {
    Bytes b;
    sim::CaptureRecordWriter w(b);
    for (uint64_t k = 0; k < 200; ++k) w.AppendSample128({k, d});
    source.AddDevice(b, d == 0 ? 100 : 104);
  }
  source.SetChunk(1024);
  Settings s;
  s.sampleRate = 1000000000;
  s.sampleBits = 128;
  s.deviceCount = 2;
  Run(source, s);
  EXPECT_EQ(source.captureDoneReported, 1);
  ASSERT_GT(store.Count(), 0);
  EXPECT_EQ(store.recordBytes, 32);
  uchar first[32];
  ASSERT_EQ(store.ReadSample(0, first), 0);
  // At 1 GHz device 0 skips (1000 + 270) / 40 = 31 samples, device 1 the
  // 4 samples its trigger lies later.
  EXPECT_EQ(first[0], 31);
  EXPECT_EQ(first[8], 0);
  EXPECT_EQ(first[16], 4);
  EXPECT_EQ(first[24], 1);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "spool files are removed";
}

TEST_F(ConvertThreadTest, CascadedTimeStampDevicesReportTheMergedTrigger) {
  MemoryCaptureSource source;
  const uint32_t d0[] = {1, 0xA, 0x1000000A, 0xB, 10, 0xC, 10, 0xC, 0, 0};
  const uint32_t d1[] = {2, 0x1, 0x10000006, 0x2, 4, 0x3, 20, 0x3, 0, 0};
  for (const uint32_t* words : {d0, d1}) {
    Bytes b;
    for (int k = 0; k < 10; ++k) PutLE(b, words[k], 4);
    source.AddDevice(b);
  }
  Settings s;
  s.sampleRate = 200000000;
  s.sampleBits = 32;
  s.noGap = true;
  s.timeStampStorage = true;
  s.deviceCount = 2;
  s.triggerFineOffset = 1;
  Run(source, s);
  quint64 pos = 0;
  ASSERT_TRUE(Triggered(&pos));
  EXPECT_EQ(pos, 5000u + 30000u);
  EXPECT_EQ(store.Count(), 5);
}

}  // namespace
