#include "core/lists/zQListRAM.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

void Fill(zQListRAM<qint64>& list, qint64 from, qint64 n) {
  for (qint64 i = 0; i < n; ++i) list.append(from + i);
}

TEST(zQListRAM, SecondBlockStartsAtElement32768) {
  zQListRAM<qint64> list;
  Fill(list, 0, 32768);
  EXPECT_EQ(list.blocksInUse(), 1);
  list.append(32768);
  EXPECT_EQ(list.blocksInUse(), 2);
  EXPECT_EQ(list.size(), 32769);
  EXPECT_EQ(*list.at(32768), 32768);
  EXPECT_EQ(*list.at(32767), 32767);
}

TEST(zQListRAM, AppendNMatchesSingleAppendsAcrossBlockEnds) {
  zQListRAM<int> bulk, single;
  std::vector<int> values(100000);
  std::iota(values.begin(), values.end(), 7);
  bulk.append(1);
  single.append(1);
  bulk.appendN(values.data(), 40000);  // crosses the first block end mid-call
  bulk.appendN(values.data() + 40000, 60000);
  for (int v : values) single.append(v);
  ASSERT_EQ(bulk.size(), single.size());
  for (qint64 i = 0; i < bulk.size(); i += 997) ASSERT_EQ(*bulk.at(i), *single.at(i)) << i;
  EXPECT_EQ(bulk.constAt(bulk.size() - 1), values.back());
}

TEST(zQListRAM, RemoveFirstDropsWholeBlocksAndKeepsOrder) {
  zQListRAM<qint64> list;
  Fill(list, 0, 100000);
  const qint64 before = list.blocksInUse();
  list.RemoveFirst(40000);
  EXPECT_EQ(list.size(), 60000);
  EXPECT_EQ(*list.at(0), 40000);
  EXPECT_EQ(*list.at(59999), 99999);
  EXPECT_EQ(list.blocksInUse(), before - 1);
  EXPECT_EQ(list.removedTotal(), 40000);
  // The dropped block is reused at the back: appends continue in order.
  Fill(list, 100000, 40000);
  for (qint64 i = 0; i < list.size(); i += 1021) ASSERT_EQ(*list.at(i), 40000 + i);
  EXPECT_EQ(*list.at(list.size() - 1), 139999);
}

TEST(zQListRAM, RemoveFirstOfAllEmptiesAndReusesBlocks) {
  zQListRAM<qint64> list;
  Fill(list, 0, 70000);
  const qint64 blocks = list.blocksInUse();
  list.RemoveFirst(70000);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.blocksInUse(), blocks);
  Fill(list, 5, 70000);
  EXPECT_EQ(list.blocksInUse(), blocks);
  EXPECT_EQ(*list.at(0), 5);
  EXPECT_EQ(*list.at(69999), 70004);
}

TEST(zQListRAM, ReserveAndClear) {
  zQListRAM<uchar> list;
  list.Reserve(100000);
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.blocksInUse(), 4);
  for (int i = 0; i < 100000; ++i) list.append(uchar(i));
  EXPECT_EQ(list.blocksInUse(), 4);
  EXPECT_EQ(*list.at(99999), uchar(99999));
  list.Clear();
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.blocksInUse(), 0);
  list.append(9);
  EXPECT_EQ(*list.at(0), 9);
}

TEST(zQListRAM, Searches) {
  zQListRAM<int> list;
  EXPECT_EQ(list.indexOf(1), -1);
  EXPECT_EQ(list.lastIndexOf(1), -1);
  for (int v : {4, 1, 4, 2, 4}) list.append(v);
  struct Case {
    int value;
    qint64 from;
    qint64 first, last;
  } cases[] = {
      {4, 0, 0, 4}, {4, 1, 2, 0}, {2, 0, 3, -1}, {4, 5, -1, 4}, {4, 99, -1, 4}, {7, 0, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(list.indexOf(c.value, c.from), c.first) << c.value << " " << c.from;
  EXPECT_EQ(list.lastIndexOf(4, -1), 4);
  EXPECT_EQ(list.lastIndexOf(4, 3), 2);
  EXPECT_EQ(list.lastIndexOf(2, 2), -1);

  list.SetSearchEnd(3);
  EXPECT_EQ(list.indexOf(2), -1);     // the limit hides index 3
  EXPECT_EQ(list.lastIndexOf(2), 3);  // backward searches ignore it
  list.SetSearchEnd(5);
  std::atomic<bool> abort{true};
  list.SetSearchAbortFlag(&abort);
  EXPECT_EQ(list.indexOf(4), -1);
  abort = false;
  EXPECT_EQ(list.indexOf(4), 0);
}

}  // namespace
