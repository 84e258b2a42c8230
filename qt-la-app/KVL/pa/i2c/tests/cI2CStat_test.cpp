#include "pa/framework/cProtocolStat.h"
#include "pa/i2c/I2CStatItems.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace I2CStatItems;

// Statistics after a capture of script: entry name -> {count, value}.
struct Tree {
  QList<PTC_STAT*> items;
  ~Tree() { cProtocolStat::FreeStatItems(items); }
  const PTC_STAT* Entry(const char* name) const {
    for (const PTC_STAT* item : items)
      if (qstrcmp(item->name, name) == 0) return item;
    return nullptr;
  }
};

void Capture(const char* script, Tree& tree) {
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(script));
  capture.Capture();
  QList<PTC_STAT*>* items = capture.context.GetStatItems(0);
  ASSERT_NE(items, nullptr);
  cProtocolStat::CopyStatItems(tree.items, *items);
}

TEST(I2CStatistics, CountsTransfersBytesAndLengths) {
  Tree tree;
  Capture("S 50 01 P S 50 02 P S 51 0A 0B 0C P", tree);
  ASSERT_EQ(tree.items.size(), 4);
  EXPECT_STREQ(tree.items[0]->name, "I2C Bus");
  EXPECT_EQ(tree.items[0]->group, 1);
  const PTC_STAT* entry = tree.items[1];
  EXPECT_STREQ(entry->name, "Address: 28");
  EXPECT_EQ(entry->count, 0x28) << "the key";
  EXPECT_EQ(entry->value1, 3);
  EXPECT_EQ(entry->value2, 5);
  EXPECT_EQ(entry->values, (QList<int>{1, 2, 3}));
  EXPECT_STREQ(tree.items[2]->name, "Read");
  EXPECT_EQ(tree.items[2]->value1, 1);
  EXPECT_EQ(tree.items[2]->value2, 3);
  EXPECT_STREQ(tree.items[3]->name, "Write");
  EXPECT_EQ(tree.items[3]->value1, 2);
  EXPECT_EQ(tree.items[3]->value2, 2);
  ASSERT_NE(entry->children, nullptr);
  const QList<PTC_STAT*>& sub = *entry->children;
  ASSERT_EQ(sub.size(), kSubItemCount);
  EXPECT_STREQ(sub[kAcknowledgement]->name, "Acknowledgement");
  EXPECT_EQ(sub[kLength]->value1, 3);
  EXPECT_EQ(sub[kLength]->value2, 5);
  EXPECT_STREQ(sub[kBucket16]->name, "<= 16");
  EXPECT_EQ(sub[kBucket16]->value1, 3);
  EXPECT_EQ(sub[kBucket16]->value2, 5);
  EXPECT_EQ(sub[kAckData]->values, (QList<int>{1, 2, 3}));
}

TEST(I2CStatistics, NackedAddressesAndBytesCountApart) {
  Tree tree;
  Capture("S 50N 01 02N P", tree);
  ASSERT_EQ(tree.items.size(), 4);
  const QList<PTC_STAT*>& sub = *tree.items[1]->children;
  EXPECT_EQ(sub[kNackAddress]->value2, 1);
  EXPECT_EQ(sub[kAckAddress]->value2, 0);
  EXPECT_EQ(sub[kAckData]->value2, 1);
  EXPECT_EQ(sub[kNackData]->value2, 1);
  EXPECT_EQ(sub[kNack]->value2, 2);
  EXPECT_EQ(sub[kAck]->value2, 1);
  EXPECT_EQ(sub[kAcknowledgement]->value2, 3);
  EXPECT_EQ(sub[kAcknowledgement]->value1, 1);
}

TEST(I2CStatistics, TenBitReadHalvesCountOnlyUnderAKnownAddress) {
  Tree known;
  Capture("S F0 12 AA Sr F1 BB BC P", known);
  ASSERT_EQ(known.items.size(), 4);
  EXPECT_STREQ(known.items[1]->name, "Address: 012");
  EXPECT_EQ(known.items[1]->value1, 2);
  EXPECT_EQ(known.items[2]->value1, 1) << "read";
  EXPECT_EQ(known.items[3]->value1, 1) << "write";
  Tree unknown;
  Capture("S 50 01 P S F1 BB P", unknown);
  EXPECT_EQ(unknown.Entry("Address: 012"), nullptr);
  EXPECT_NE(unknown.Entry("Address: 78"), nullptr) << "a read header alone is a 7-bit address";
}

TEST(I2CStatistics, RowListsStopGrowingAtTheirLimit) {
  PTC_STAT item;
  for (int i = 0; i < kMaxRows + 5; ++i) AddRow(&item, i);
  EXPECT_EQ(item.values.size(), kMaxRows);
}

}  // namespace
