#include "pa/i2c/I2SProfiBusStatItems.h"
#include "pa/framework/cProtocolStat.h"

#include <gtest/gtest.h>

namespace {

using namespace I2SProfiBusStatItems;

TEST(StatTemplates, TheRowsInTheirOrder) {
  const QList<PTC_STAT>& i2s = I2SStatItemTable();
  ASSERT_EQ(i2s.size(), 5);
  const char* names[] = {"Right", "Left", "Data", "Error", ""};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(i2s[i].name, names[i]);
    EXPECT_EQ(i2s[i].code, i < 4 ? i + 1 : -1);
    EXPECT_EQ(i2s[i].group, 0);
    EXPECT_EQ(i2s[i].children, nullptr);
    EXPECT_TRUE(i2s[i].values.isEmpty());
  }
  EXPECT_EQ(ProfiBusDelimiterItem().code, 2);
  EXPECT_STREQ(ProfiBusDelimiterItem().name, "SD");
  const QList<PTC_STAT>& fields = ProfiBusFieldItemTable();
  ASSERT_EQ(fields.size(), 9);
  const int ids[] = {3, 4, 5, 6, 7, 10, 11, 12, -1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fields[i].code, ids[i]);
}

TEST(StatTemplates, ProfiBusDelimiterEntries) {
  QList<PTC_STAT*> list;
  AddProfiBusFrame(list, 0x68, 0);
  AddProfiBusFrame(list, 0x33, 5);
  AddProfiBusFrame(list, 0x68, 6);
  ASSERT_EQ(list.size(), 3);
  EXPECT_STREQ(list[0]->name, "ProfiBus");
  EXPECT_EQ(list[0]->group, 2);
  EXPECT_STREQ(list[1]->name, "SD2 (68)");
  EXPECT_EQ(list[1]->value1, 2);
  EXPECT_EQ(list[1]->values, (QList<int>{1, 6})) << "row 0 counts as 1";
  EXPECT_STREQ(list[2]->name, "SD") << "a byte without a delimiter name";
  EXPECT_EQ(list[2]->count, 0x33);
  // Nine entries: "LE" twice, the first named "Frame"; the end row not copied.
  ASSERT_EQ(list[1]->children->size(), 9);
  const char* names[] = {"Frame", "LE", "LEr", "DA", "SA", "FC", "DU", "FCS", "ED"};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(list[1]->children->at(i)->name, names[i]);
  EXPECT_EQ(list[1]->children->at(0)->code, 3);
  cProtocolStat::FreeStatItems(list);
}

TEST(StatTemplates, I2SChannelValues) {
  QList<PTC_STAT*> list;
  BuildI2STree(list);
  ASSERT_EQ(list.size(), 2);
  EXPECT_STREQ(list[0]->name, "Right");
  ASSERT_EQ(list[0]->children->size(), 1) << "a fresh channel holds only the plain Data entry";
  AddI2SValue(list, 0, 0, 7, 3);
  AddI2SValue(list, 0, 0, 7, 4);
  AddI2SValue(list, 1, 0x1234, 15, 5);
  ASSERT_EQ(list[0]->children->size(), 2);
  EXPECT_STREQ(list[0]->children->at(1)->name, "Data: 00");
  EXPECT_EQ(list[0]->children->at(1)->value1, 2);
  EXPECT_EQ(list[0]->value1, 1) << "distinct values";
  EXPECT_STREQ(list[1]->children->at(1)->name, "Data: 1234");
  EXPECT_EQ(list[0]->children->at(0)->value1, 0) << "the plain entry is never matched";
  cProtocolStat::FreeStatItems(list);
}

}  // namespace
