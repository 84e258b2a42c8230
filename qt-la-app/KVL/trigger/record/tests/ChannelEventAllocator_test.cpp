#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ClauseTestClauses.h"
#include "trigger/record/ChannelEventAllocator.h"
#include "trigger/record/LeBytes.h"

using namespace ClauseTest;

namespace {

uint32_t TableWord(const ChannelEventTable& t, int field, int id) {
  return LeBytes::Get32(t.bytes + field + 4 * id);
}
bool TableBit(const ChannelEventTable& t, int field, int id) {
  return (t.bytes[field + id / 8] >> (id % 8)) & 1;
}

}  // namespace

TEST(ChannelEventAllocator, EqualEventsShareOneKey) {
  ChannelEventAllocator a(Labels());
  EXPECT_EQ(a.Allocate(Edge("CH-03", 0), false), QList<int>{0});
  EXPECT_EQ(a.Allocate(Edge("CH-03", 0), false), QList<int>{0});
  EXPECT_EQ(a.Allocate(Edge("CH-03", 1), false), QList<int>{1});  // falling: its own key
  EXPECT_EQ(a.KeyCount(), 2);
  a.Reset();
  EXPECT_EQ(a.KeyCount(), 0);
}

TEST(ChannelEventAllocator, IdsBySlotAndOrder) {
  ChannelEventAllocator a(Labels());
  EXPECT_EQ(a.Allocate(Edge("CH-64", 0), false), QList<int>{32});
  EXPECT_EQ(a.Allocate(Edge("CH-65", 0), false), QList<int>{33});
  EXPECT_EQ(a.Allocate(Edge("Span", 2), false), (QList<int>{0, 16}));
  const ChannelEventKey& low = a.Key(2);
  const ChannelEventKey& high = a.Key(3);
  EXPECT_EQ(low.rising, 0xC0000000u);
  EXPECT_EQ(low.falling, 0xC0000000u);
  EXPECT_EQ(high.slot, 1);
  EXPECT_EQ(high.rising, 0x3u);
}

TEST(ChannelEventAllocator, ConditionsWithoutChannels) {
  ChannelEventAllocator a(Labels());
  ClauseConditionRecord anything;
  EXPECT_TRUE(a.Allocate(anything, false).isEmpty());
  EXPECT_TRUE(a.Allocate(Edge("No such label", 0), false).isEmpty());
  EXPECT_TRUE(a.Allocate(Pattern("CH-00", 7, 1, 1), false).isEmpty());
  EXPECT_EQ(a.Allocate(Resource(2), false), QList<int>{66});
  EXPECT_EQ(a.Allocate(Resource(0), false), QList<int>{64});
  EXPECT_EQ(a.KeyCount(), 0);
}

TEST(ChannelEventAllocator, HighRateShiftsEdgesOnly) {
  ChannelEventAllocator a(Labels());
  a.Allocate(Edge("CH-36", 0), true);
  a.Allocate(Pattern("CH-36", kCompareEqual, 1, 1), true);
  ASSERT_EQ(a.KeyCount(), 2);
  EXPECT_EQ(a.Key(0).slot, 1);
  EXPECT_EQ(a.Key(0).rising, 1u);
  EXPECT_EQ(a.Key(1).maskA, 1u << 4);
  // Channels 32..35 have no edge event at a high rate.
  EXPECT_TRUE(a.Allocate(Edge("CH-33", 0), true).isEmpty());
  EXPECT_EQ(a.KeyCount(), 2);
}

TEST(ChannelEventAllocator, TableIsIndexedByResourceId) {
  ChannelEventAllocator a(Labels());
  // A key outside slot A comes first: its negate bit belongs to id 16.
  EXPECT_EQ(a.Allocate(Pattern("CH-40", kCompareNotEqual, 1, 1), false), QList<int>{16});
  EXPECT_EQ(a.Allocate(Pattern("Bus_[A7:A0]", kCompareGreater, 0x0A, 0xFF), false), QList<int>{0});
  ChannelEventTable t;
  ASSERT_TRUE(a.BuildEventTable(&t));
  EXPECT_TRUE(TableBit(t, ChannelEventTable::kNegate, 16));
  EXPECT_FALSE(TableBit(t, ChannelEventTable::kNegate, 0));
  EXPECT_TRUE(TableBit(t, ChannelEventTable::kMagnitude, 0));
  EXPECT_EQ(TableWord(t, ChannelEventTable::kValue, 16), 1u << 8);
  EXPECT_EQ(TableWord(t, ChannelEventTable::kCare, 0), 0xFFu);
  EXPECT_EQ(TableWord(t, ChannelEventTable::kValue, 0), 0x0Au);
}

TEST(ChannelEventAllocator, SeventeenKeysInASlotStayInsideTheTable) {
  ChannelEventAllocator a(Labels());
  for (int c = 0; c < 17; ++c) a.Allocate(Edge(Labels()[c].name.constData(), 0), false);
  EXPECT_EQ(a.KeysInSlot(0), 17);
  ChannelEventTable t;
  std::memset(t.bytes, 0xAA, sizeof t.bytes);
  EXPECT_FALSE(a.BuildEventTable(&t));
  // The seventeenth key did not land on slot B's first entry.
  EXPECT_EQ(TableWord(t, ChannelEventTable::kRising, 16), 0u);
  EXPECT_EQ(TableWord(t, ChannelEventTable::kRising, 15), 1u << 15);
}
