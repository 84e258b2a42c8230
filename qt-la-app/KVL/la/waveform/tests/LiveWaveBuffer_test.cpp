#include "la/waveform/LiveWaveBuffer.h"
#include "la/waveform/SampleSearch.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<WfmDataStore> Counting(int records, int toggleChannel0Every) {
  std::vector<quint64> times;
  std::vector<std::vector<uchar>> values;
  for (int i = 0; i < records; ++i) {
    times.push_back(quint64(i) * 10);
    // Channel 0 toggles, channel 1 stays high, channel 9 stays low.
    const uchar low = uchar(((i / toggleChannel0Every) & 1) | 2);
    values.push_back({low, 0});
  }
  return MakeStore(times, values, 16);
}

TEST(LiveWaveBuffer, ABlockClosesOnlyOnceTheRecordAfterItExists) {
  LiveWaveBuffer buffer;
  auto store = Counting(10000, 1);
  buffer.Rebuild(store.get());
  EXPECT_EQ(buffer.BlockCount(), 0);

  store = Counting(10001, 1);
  buffer.Rebuild(store.get());
  ASSERT_EQ(buffer.BlockCount(), 1);
  ASSERT_TRUE(buffer.TakeSnapshot());
  const auto& s = buffer.snapshot();
  EXPECT_EQ(s.blockTimes[0], 0);
  // Channel 0 toggles: seen high, not high throughout.
  EXPECT_TRUE(s.AnyHigh(0, 0));
  EXPECT_FALSE(s.AllHigh(0, 0));
  EXPECT_FALSE(s.UniformBit(0, 0, 0));
  EXPECT_FALSE(s.UniformBit(0, 0, 1));
  // Channel 1 stays high, channel 9 stays low.
  EXPECT_TRUE(s.UniformBit(0, 1, 1));
  EXPECT_TRUE(s.UniformBit(0, 9, 0));
  // Beyond the summaries nothing is uniform.
  EXPECT_FALSE(s.UniformBit(1, 9, 0));
  EXPECT_TRUE(s.AnyHigh(1, 9));
  EXPECT_FALSE(s.AllHigh(1, 1));
}

TEST(LiveWaveBuffer, LiveUpdatesAppendOnlyNewBlocksAndDiscardDropsWholeBlocks) {
  LiveWaveBuffer buffer;
  auto store = Counting(25001, 3);
  buffer.Lock(true);
  buffer.SetSampleWidth(16, 2);
  buffer.Update(store.get());
  EXPECT_EQ(buffer.BlockCount(), 2);
  buffer.Update(store.get());
  EXPECT_EQ(buffer.BlockCount(), 2);
  EXPECT_EQ(buffer.NextBlockStart(), 20000);
  buffer.Lock(false);

  // The live worker drops 15000 records: the first block is gone, the
  // second now starts 5000 records before the store's first.
  store->RemoveItemFromHead(15000);
  buffer.Lock(true);
  buffer.DiscardSamples(15000);
  buffer.Lock(false);
  ASSERT_TRUE(buffer.TakeSnapshot());
  EXPECT_EQ(buffer.snapshot().BlockCount(), 1);
  EXPECT_EQ(buffer.snapshot().baseIndex, -5000);
  EXPECT_EQ(buffer.snapshot().blockTimes[0], 100000);
}

TEST(LiveWaveBuffer, SnapshotIsSkippedWhileTheConverterHoldsTheMutex) {
  LiveWaveBuffer buffer;
  auto store = Counting(20001, 1);
  buffer.Rebuild(store.get());
  buffer.Lock(true);
  EXPECT_FALSE(buffer.TakeSnapshot());
  buffer.Lock(false);
  EXPECT_TRUE(buffer.TakeSnapshot());
  EXPECT_EQ(buffer.snapshot().BlockCount(), 2);
}

TEST(SampleSearch, ExactBetweenAndPastTheEndNeverReadBeyondTheLastRecord) {
  auto store = MakeStore({100, 200, 300}, {{1}, {0}, {1}}, 8);
  const struct {
    quint64 t;
    qint64 found;
    qint64 inForce;
  } cases[] = {{100, 0, 0}, {150, 1, 0}, {200, 1, 1}, {250, 2, 1}, {300, 2, 2}, {301, 2, 2}, {~quint64(0), 2, 2}, {50, 0, 0}};
  for (const auto& c : cases) {
    // hi past the end is limited to the last record.
    EXPECT_EQ(SampleSearch::FindSampleIndexUnlocked(store.get(), 0, 3, c.t), c.found) << c.t;
    EXPECT_EQ(SampleSearch::SampleInForceAt(store.get(), c.t), c.inForce) << c.t;
  }
  auto one = MakeStore({500}, {{1}}, 8);
  EXPECT_EQ(SampleSearch::FindSampleIndexUnlocked(one.get(), 0, 0, 900), 0);
  EXPECT_EQ(SampleSearch::SampleInForceAt(one.get(), 100), 0);
  WfmDataStore empty;
  empty.Create();
  EXPECT_EQ(SampleSearch::FindSampleIndexUnlocked(&empty, 0, 10, 5), -1);
}

}  // namespace
