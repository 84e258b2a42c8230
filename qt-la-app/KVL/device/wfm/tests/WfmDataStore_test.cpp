#include "device/wfm/WfmDataStore.h"

#include <gtest/gtest.h>

namespace {

class WfmDataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store.Create(); }
  quint64 Append(quint64 t, std::initializer_list<uchar> bytes) {
    std::vector<uchar> b(bytes);
    return store.AppendSample(t, b.data(), int(b.size()));
  }
  WfmDataStore store;
};

TEST_F(WfmDataStoreTest, StartsAsTheOwnersConstructIt) {
  WfmDataStore fresh;
  EXPECT_EQ(fresh.channelBits, 16);
  EXPECT_EQ(fresh.recordBytes, 2);
  EXPECT_EQ(fresh.lastTimeStamp, WfmDataStore::kNoTimeStamp);
  EXPECT_EQ(fresh.Count(), 0);
  EXPECT_FALSE(fresh.IsValid()) << "no lists yet";
  EXPECT_TRUE(store.IsValid()) << "empty in-memory lists are readable";
}

TEST_F(WfmDataStoreTest, TimeStampsThatDoNotAdvanceAreDropped) {
  EXPECT_EQ(Append(100, {1, 0}), 100u);
  EXPECT_EQ(Append(100, {2, 0}), 100u);
  EXPECT_EQ(Append(90, {3, 0}), 100u);
  EXPECT_EQ(Append(200, {4, 0}), 200u);
  ASSERT_EQ(store.Count(), 2);
  EXPECT_EQ(store.TimeStampAt(0), 100u);
  EXPECT_EQ(store.TimeStampAt(1), 200u);
  EXPECT_EQ(store.ReadBit(1, 2), 1);
  EXPECT_EQ(store.lastTimeStamp, 200u);
}

TEST_F(WfmDataStoreTest, TheFirstAppendIsTakenAtAnyTime) {
  EXPECT_EQ(Append(WfmDataStore::kNoTimeStamp, {1, 2}), WfmDataStore::kNoTimeStamp);
  EXPECT_EQ(store.Count(), 1);
}

TEST_F(WfmDataStoreTest, ARefillAfterCreateKeepsEarlierTimes) {
  Append(500, {1, 0});
  store.Create();
  EXPECT_EQ(Append(100, {2, 0}), 100u);
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.TimeStampAt(0), 100u);
}

TEST_F(WfmDataStoreTest, ShortRecordsArePaddedAndLongOnesCut) {
  store.SetSampleBits(64);
  ASSERT_EQ(store.recordBytes, 8);
  Append(1, {1, 2, 3, 4});
  std::vector<uchar> long10 = {9, 9, 9, 9, 9, 9, 9, 9, 7, 7};
  store.AppendSample(2, long10.data(), 10);
  uchar out[8];
  ASSERT_EQ(store.ReadSample(0, out), 0);
  EXPECT_EQ(std::vector<uchar>(out, out + 8), (std::vector<uchar>{1, 2, 3, 4, 0, 0, 0, 0}));
  ASSERT_EQ(store.ReadSample(1, out), 0);
  EXPECT_EQ(std::vector<uchar>(out, out + 8), std::vector<uchar>(8, 9));
  EXPECT_EQ(store.samples->count(), 16);
  EXPECT_EQ(store.ReadSample(2, out), -1);
  EXPECT_EQ(store.ReadSample(-1, out), -1);
}

TEST_F(WfmDataStoreTest, ReadBitCountsChannelsLeastSignificantFirst) {
  Append(1, {0x00, 0x02});
  EXPECT_EQ(store.ReadBit(0, 9), 1);
  EXPECT_EQ(store.ReadBit(0, 8), 0);
  EXPECT_EQ(store.ReadBit(0, 16), 0) << "outside the record";
  EXPECT_EQ(store.ReadBit(5, 9), 0) << "outside the store";
}

TEST_F(WfmDataStoreTest, ClearKeepsTheWidths) {
  store.SetSampleBits(128);
  Append(500, {1});
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.recordBytes, 16);
  EXPECT_EQ(store.channelBits, 128);
  EXPECT_EQ(Append(3, {1}), 3u);
}

TEST_F(WfmDataStoreTest, WidthsAreRoundedToDivisorsOfTheBlock) {
  const int rows[][2] = {{1, 8}, {8, 8}, {9, 16}, {24, 32}, {36, 64}, {40, 64}, {72, 128}, {136, 256}};
  for (const auto& r : rows) {
    store.SetSampleBits(r[0]);
    EXPECT_EQ(store.channelBits, r[1]) << r[0];
    EXPECT_EQ(32768 % store.recordBytes, 0);
  }
}

TEST_F(WfmDataStoreTest, RecordsStayWholeAcrossBlocks) {
  store.SetSampleBits(128);
  const int n = 32768 / 16 * 3 + 5;
  for (int i = 0; i < n; ++i) {
    std::vector<uchar> b(16, uchar(i));
    store.AppendSample(quint64(i) + 1, b.data(), 16);
  }
  uchar out[16];
  ASSERT_EQ(store.ReadSample(n - 1, out), 0);
  EXPECT_EQ(out[15], uchar(n - 1));
  ASSERT_EQ(store.ReadSample(2048, out), 0);
  EXPECT_EQ(out[0], uchar(2048));
}

TEST_F(WfmDataStoreTest, RemoveItemFromHead) {
  for (int i = 1; i <= 5; ++i) Append(quint64(i) * 10, {uchar(i), 0});
  const quint64 replacement = 25;
  store.RemoveItemFromHead(2, &replacement);
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.TimeStampAt(0), 25u);
  EXPECT_EQ(store.SampleAt(0)[0], 3);
  store.RemoveItemFromHead(10);
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.lastTimeStamp, WfmDataStore::kNoTimeStamp);
}

TEST(ChannelMaskTest, SetsOneBitOfTwoWords) {
  quint64 mask[2] = {0, ~0ull};
  SetChannelMaskBit(mask, 3, 1);
  SetChannelMaskBit(mask, 64, 0);
  SetChannelMaskBit(mask, 127, 1);
  SetChannelMaskBit(mask, 128, 1);
  EXPECT_EQ(mask[0], 0x8u);
  EXPECT_EQ(mask[1], ~0ull - 1);
}

}  // namespace
