#include "device/capture/LiveModeThreadHelper.h"
#include "LiveStreamGenerator.h"
#include "device/capture/tests/LiveTestDoubles.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <random>
#include <vector>

// The live engine: reader, splitter of firmware-information records,
// converter, memory-depth trim and the hand-over to decoders.
namespace {

constexpr qint64 kSpan = LiveModeThreadHelper::kFwInfoSpacing;

bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(2);
  }
  return true;
}

std::vector<uchar> InfoRecord(quint32 word11, bool end) {
  std::vector<uchar> r(1024, 0);
  auto put = [&](int word, quint32 v) {
    for (int k = 0; k < 4; ++k) r[size_t(4 * word + k)] = uchar(v >> (8 * k));
  };
  for (int w = 0; w < 8; ++w) put(w, LiveModeThreadHelper::kMarkerWord);
  put(11, word11);
  put(12, end ? 1 : 0);
  return r;
}

// A 16-channel raw stream whose 4-byte words all hold `word`.
std::vector<uchar> Constant(qint64 bytes, quint32 word) {
  std::vector<uchar> v(static_cast<size_t>(bytes));
  for (qint64 i = 0; i + 3 < bytes; i += 4)
    for (int k = 0; k < 4; ++k) v[size_t(i + k)] = uchar(word >> (8 * k));
  return v;
}

LiveCaptureSource::Settings Raw(int channels, qint64 memory = 0) {
  LiveCaptureSource::Settings s;
  s.sampleRate = 100000000;
  s.channels = channels;
  s.memoryBytes = memory;
  return s;
}

class LiveEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Create();
    view.store = &store;
    QObject::connect(&helper, &LiveModeThreadHelper::sig_ThFwCvtFinished, [this] { ++finished; });
    helper.SetLogSink([this](const QByteArray& line) {
      std::lock_guard<std::mutex> locker(logMutex);
      log.push_back(line);
    });
  }
  // Asks for a drain and waits until the run has ended.
  void DrainRun() {
    helper.Stop();
    ASSERT_TRUE(WaitFor([this] { return finished.load() > 0 && !helper.IsRunning(); }));
  }
  bool StoreHasValue(quint16 value) {
    WfmStoreReadLock locker(store);
    for (qint64 i = 0; i < store.Count(); ++i) {
      const uchar* s = store.SampleAt(i);
      if ((s[0] | s[1] << 8) == value) return true;
    }
    return false;
  }
  size_t LogLines() {
    std::lock_guard<std::mutex> locker(logMutex);
    return log.size();
  }

  WfmDataStore store;
  RecordingLiveView view;
  LiveModeThreadHelper helper;
  std::atomic<int> finished{0};
  std::mutex logMutex;
  std::vector<QByteArray> log;
};

TEST_F(LiveEngineTest, RecordAfterTwentyMiBIsKeptAndNeverConverted) {
  QueuedLiveSource source(Raw(16));
  std::vector<uchar> stream = Constant(kSpan, 0x11111111);
  const auto info = InfoRecord(0xFFF00010, true);
  stream.insert(stream.end(), info.begin(), info.end());
  const auto tail = Constant(4096, 0x22222222);
  stream.insert(stream.end(), tail.begin(), tail.end());
  source.QueueStream(stream, 0x200000);
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return source.Drained() && helper.IsDeviceFinished(); }));
  DrainRun();
  EXPECT_EQ(finished.load(), 1);
  EXPECT_EQ(helper.FirmwareInfo()[0], 0x17);
  EXPECT_FALSE(StoreHasValue(0x6217));
  EXPECT_FALSE(StoreHasValue(0x9694));
  EXPECT_TRUE(StoreHasValue(0x1111));
  EXPECT_TRUE(StoreHasValue(0x2222));
  EXPECT_EQ(LogLines(), 0u);
  // The last sample is repeated at the time after the stream.
  WfmStoreReadLock locker(store);
  ASSERT_GE(store.Count(), 3);
  const qint64 samples = (kSpan + 4096) / 4 * 2;
  EXPECT_EQ(store.TimeStampAt(store.Count() - 1), quint64(samples) * 10000);
}

TEST_F(LiveEngineTest, LateRecordDropsThePartialRecordOnceAndIsFound) {
  QueuedLiveSource source(Raw(128));
  std::vector<uchar> stream = Constant(kSpan, 0x11111111);
  stream.insert(stream.end(), 12, 0x77);
  const auto info = InfoRecord(0x00200010, false);
  stream.insert(stream.end(), info.begin(), info.end());
  const auto tail = Constant(4096, 0x22222222);
  stream.insert(stream.end(), tail.begin(), tail.end());
  source.QueueStream(stream, 0x200000);
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return source.Drained(); }));
  DrainRun();
  EXPECT_EQ(helper.FirmwareInfo()[44], 0x10);
  EXPECT_EQ(LogLines(), 1u);
  EXPECT_FALSE(StoreHasValue(0x7777));
  EXPECT_FALSE(StoreHasValue(0x6217));
  EXPECT_TRUE(StoreHasValue(0x2222));
}

// The marker of a late record is cut by the block end: the search holds
// the block's tail back and finds it with the next block.
TEST_F(LiveEngineTest, MarkerSplitAcrossBlocksIsFound) {
  QueuedLiveSource source(Raw(128));
  std::vector<uchar> stream = Constant(kSpan, 0x11111111);
  stream.insert(stream.end(), 16, 0x77);
  const auto info = InfoRecord(0x00300010, false);
  stream.insert(stream.end(), info.begin(), info.end());
  const auto tail = Constant(4096, 0x22222222);
  stream.insert(stream.end(), tail.begin(), tail.end());
  // Blocks: everything up to 20 bytes into the marker, then the rest.
  const size_t cut = size_t(kSpan) + 16 + 20;
  source.QueueStream(std::vector<uchar>(stream.begin(), stream.begin() + long(cut)), 0x200000);
  source.Queue(std::vector<uchar>(stream.begin() + long(cut), stream.end()));
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return source.Drained(); }));
  DrainRun();
  EXPECT_EQ(helper.FirmwareInfo()[44], 0x10);
  EXPECT_EQ(helper.FirmwareInfo()[46], 0x30);
  EXPECT_FALSE(StoreHasValue(0x6217));
  EXPECT_TRUE(StoreHasValue(0x2222));
}

// 64 channels: 8-byte samples, 16 bytes a record with its time stamp. A
// depth below 1 MiB counts in bytes too (not as 0 MiB, which kept nothing).
TEST_F(LiveEngineTest, MemoryDepthKeepsThatManyRecords) {
  for (const auto& c :
       {std::make_pair(qint64(1) << 20, qint64(65536)), std::make_pair(qint64(512) << 10, qint64(32768))}) {
    SCOPED_TRACE(c.first);
    LiveModeThreadHelper run;
    std::atomic<int> done{0};
    QObject::connect(&run, &LiveModeThreadHelper::sig_ThFwCvtFinished, [&] { ++done; });
    RecordingLiveView depthView;
    depthView.store = &store;
    QueuedLiveSource source(Raw(64, c.first));
    quint64 counter = 0;
    source.SetGenerator([&counter] {
      std::vector<uchar> block(8 * 20000);
      for (size_t i = 0; i < block.size(); i += 8, ++counter)
        for (int k = 0; k < 8; ++k) block[i + size_t(k)] = uchar(counter >> (8 * k));
      return block;
    });
    StandInLiveDecoder decoder(&store);
    ASSERT_TRUE(run.Start(&store, &depthView, &source, {&decoder}));
    ASSERT_TRUE(WaitFor([&] { return depthView.removed.load() > 100000; }));
    run.Stop();
    ASSERT_TRUE(WaitFor([&] { return done.load() > 0 && !run.IsRunning(); }));
    EXPECT_EQ(depthView.maxCount.load(), c.second);
    EXPECT_EQ(depthView.lastCount.load(), c.second);
    EXPECT_GT(decoder.trims.load(), 0);
    WfmStoreReadLock locker(store);
    EXPECT_EQ(store.Count(), c.second);
  }
}

TEST_F(LiveEngineTest, BufferUsageFromWordEleven) {
  QueuedLiveSource source(Raw(16));
  std::vector<uchar> stream = Constant(kSpan, 0x11111111);
  const auto info = InfoRecord(0xFFF00010, false);
  stream.insert(stream.end(), info.begin(), info.end());
  source.QueueStream(stream, 0x200000);
  // The device keeps sending, so the reader never goes idle.
  source.SetGenerator([] { return Constant(4096, 0x33333333); });
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return helper.GetBufferUsage() > 0; }));
  EXPECT_DOUBLE_EQ(helper.GetBufferUsage(), 32 / 65536.0);
  EXPECT_FALSE(helper.IsDeviceFinished());
  helper.Stop();
  helper.Stop();
  EXPECT_FALSE(helper.IsRunning()) << "a second Stop returns once every task has ended";
}

TEST_F(LiveEngineTest, NotFinishedWhileTheRingHoldsABlock) {
  QueuedLiveSource source(Raw(16));
  std::vector<uchar> stream = Constant(kSpan, 0x11111111);
  const auto info = InfoRecord(0, true);
  stream.insert(stream.end(), info.begin(), info.end());
  source.QueueStream(stream, 0x200000);
  for (int i = 0; i < 3; ++i) source.Queue(Constant(4096, 0x44444444));
  // The converter stops after the block with the end bit until released.
  std::atomic<bool> hold{true};
  view.onStored = [&] {
    if (!helper.IsDeviceFinished()) return;
    while (hold.load()) QThread::msleep(1);
  };
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return helper.IsDeviceFinished() && source.Drained(); }));
  // The reader goes idle, the ring still holds blocks.
  QThread::msleep(600);
  EXPECT_FALSE(helper.IsLiveFinished());
  hold = false;
  EXPECT_TRUE(WaitFor([&] { return helper.IsLiveFinished(); }));
  DrainRun();
}

// Four decoders need ten tasks at once; the run's own pool has them.
TEST_F(LiveEngineTest, ManyDecodersDoNotStarveTheRun) {
  QueuedLiveSource source(Raw(16));
  for (int i = 0; i < 20; ++i) source.Queue(Constant(65536, 0x10001u * quint32(i)));
  std::vector<std::unique_ptr<StandInLiveDecoder>> decoders;
  QList<LiveDecoder*> list;
  for (int i = 0; i < 4; ++i) {
    decoders.push_back(std::make_unique<StandInLiveDecoder>(&store));
    list.push_back(decoders.back().get());
  }
  ASSERT_TRUE(helper.Start(&store, &view, &source, list));
  EXPECT_EQ(helper.PoolThreads(), 10) << "a thread for every task";
  ASSERT_TRUE(WaitFor([&] { return source.Drained() && view.updates.load() >= 20; }));
  // Every decoder gets its turn at the store while the run lasts, however
  // late a loaded machine schedules its thread.
  EXPECT_TRUE(WaitFor([&] {
    for (auto& d : decoders)
      if (d->reads.load() == 0) return false;
    return true;
  }));
  DrainRun();
  EXPECT_EQ(finished.load(), 1);
  for (auto& d : decoders) EXPECT_GT(d->reads.load(), 0);
}

TEST_F(LiveEngineTest, TimeStampRunWithTooManySamplesPerClockIsRefused) {
  LiveCaptureSource::Settings s = Raw(16);
  s.timeStampMode = true;
  s.sampleRate = 20000000000ull;  // 60 samples per trigger clock
  QueuedLiveSource source(s);
  EXPECT_FALSE(helper.Start(&store, &view, &source, {}));
  EXPECT_FALSE(helper.LastError().isEmpty());
  EXPECT_FALSE(helper.IsRunning());
}

// The simulated analyzer's buffer fills up: the usage rises, the end bit
// comes, and once the ring and both tasks are idle the run is finished.
TEST_F(LiveEngineTest, FullDeviceBufferEndsTheRun) {
  simanalyzer::LiveStreamSettings s;
  s.sampleRateHz = 4000000;
  s.channels = 16;
  s.fillsUp = true;
  simanalyzer::LiveStreamGenerator generator(s);
  std::mutex generatorMutex;
  QueuedLiveSource source(Raw(16), 0x200000);
  source.SetGenerator([&] {
    std::lock_guard<std::mutex> locker(generatorMutex);
    std::vector<uint8_t> out;
    generator.Produce(out, 1 << 20);
    return std::vector<uchar>(out.begin(), out.end());
  });
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  double usage = 0;
  ASSERT_TRUE(WaitFor([&] {
    usage = std::max(usage, helper.GetBufferUsage());
    return helper.IsLiveFinished();
  }));
  EXPECT_GT(usage, 0.1);
  EXPECT_TRUE(helper.IsDeviceFinished());
  DrainRun();
}

// Garbage with markers planted anywhere, in blocks of any size: the
// splitter keeps its bounds and the run drains.
TEST_F(LiveEngineTest, GarbledStreamWithStrayMarkersDrains) {
  std::mt19937 rng(5);
  std::vector<uchar> stream(size_t(kSpan) + (3 << 20));
  for (auto& b : stream) b = uchar(rng());
  const auto info = InfoRecord(0x12345678, false);
  for (int k = 0; k < 40; ++k) {
    const size_t at = rng() % (stream.size() - 2048);
    std::copy(info.begin(), info.begin() + (k % 3 == 0 ? 20 : 1024), stream.begin() + long(at));
  }
  std::copy(info.begin(), info.end(), stream.begin() + long(kSpan) + 6);
  QueuedLiveSource source(Raw(128));
  for (size_t at = 0; at < stream.size();) {
    const size_t n = std::min<size_t>(stream.size() - at, 1 + rng() % 0x200000);
    source.Queue(std::vector<uchar>(stream.begin() + long(at), stream.begin() + long(at + n)));
    at += n;
  }
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return source.Drained(); }));
  DrainRun();
  EXPECT_EQ(finished.load(), 1);
  EXPECT_LE(LogLines(), 1u);
}

TEST(FindFwInfoMarker, OnlyWholeMarkersAtFourByteSteps) {
  std::vector<uchar> data(100, 0);
  const auto info = InfoRecord(0, false);
  EXPECT_EQ(FindFwInfoMarker(data.data(), qint64(data.size())), -1);
  std::copy(info.begin(), info.begin() + 32, data.begin() + 40);
  EXPECT_EQ(FindFwInfoMarker(data.data(), qint64(data.size())), 40);
  EXPECT_EQ(FindFwInfoMarker(data.data(), 71), -1) << "a cut marker is no marker";
  std::vector<uchar> odd(100, 0);
  std::copy(info.begin(), info.begin() + 32, odd.begin() + 42);
  EXPECT_EQ(FindFwInfoMarker(odd.data(), qint64(odd.size())), -1);
}

}  // namespace
