#include "ModelLookups.h"

#include <gtest/gtest.h>

#include "ModelTable.h"
#include "cParamHolder.h"

namespace {

using namespace modellookups;

TEST(ModelLookups, FirmwareMaxRateRules) {
  struct Case {
    uint32_t id;
    uint32_t model;
    int rate;
  } cases[] = {
      {0x80000000, 222, 2},                   // no firmware
      {300, 201, 10},                         // base of an old-style entry
      {309, 201, 10},                         // within base + 9
      {310, 201, 2},                          // past it
      {7303, 201, 10},                        // base + 7000 .. + 7005
      {7306, 201, 2},       {1351, 300, 24},  // base + 51 counts only for entries above 23
      {351, 201, 2},        {2730, 450, 40},  // 2730 .. 3091 are looked up 500 lower
      {300, 101, 8},                          // never above the model's default rate
      {0x220012C, 222, 20},                   // grouped: local part rounded down to 50
      {0x220013A, 222, 20}, {0x2200160, 222, 2},
      {0x5100104, 600, 40},  // the packet model: low 8 bits cleared
      {0x5100104, 450, 2},   // other models round to 50: 0x5100104 is not a base
      {12345, 222, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFirmwareMaxRate(c.id, c.model), c.rate) << std::hex << c.id;
}

TEST(ModelLookups, DoubleRateFirmware) {
  struct Case {
    uint32_t id;
    uint64_t rate;
    uint32_t model;
    bool doubled;
  } cases[] = {
      {300, 250000000, 201, true},   // 300 + 4
      {305, 1000000000, 201, true},  // 300 + 2
      {7300, 500000000, 201, true},  // 7303 - 7000
      {1354, 333000000, 300, true},  // 1300 + 306
      {302, 200000000, 201, true},   // at or below 200 MHz the id itself
      {300, 200000000, 201, false}, {300, 123456789, 201, false}, {0x5100304, 0, 600, true},
      {0x5100A00, 0, 600, false},   {0x2200164, 0, 222, true},  // 0x2200100 after clearing the low byte
      {0x2200264, 0, 222, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDoubleRateFirmware(c.id, c.rate, c.model), c.doubled) << c.id << " at " << c.rate;
}

TEST(ModelLookups, ProductLinesAndModelNumbers) {
  char name[32];
  EXPECT_TRUE(GetProductLineName(222, name, sizeof name));
  EXPECT_STREQ(name, "TLA-2000");
  EXPECT_FALSE(GetProductLineName(999, name, sizeof name));
  EXPECT_STREQ(name, "Logic Analyzer");
  uint32_t number = 1;
  EXPECT_TRUE(GetModelNumber(222, &number));
  EXPECT_EQ(number, 0x100DEu);
  EXPECT_FALSE(GetModelNumber(999, &number));
  EXPECT_EQ(number, 0u);
}

TEST(ModelTables, ShapeAndLookups) {
  for (int family = 0; family <= 12; ++family) {
    const cModelRecord* table = GetModelTable(family);
    const bool none = family == 5 || family == 10 || family == 12;
    EXPECT_EQ(table == nullptr, none) << family;
  }
  EXPECT_EQ(GetModelTable(6), GetModelTable(8)) << "families 6 to 8 share one table";
  char name[32];
  EXPECT_TRUE(CopyModelName(1, 222, name));
  EXPECT_STREQ(name, "TLA-2164W");
  EXPECT_FALSE(CopyModelName(1, 999, name));
  EXPECT_FALSE(CopyModelName(5, 222, name));
  // Every wide model of family 1 may run the demo page's firmware.
  const cModelRecord* wide = FindModelRecord(1, 222);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->ownKindIds[0], 0x220012Cu);
}

TEST(cParamHolder, EncoderByFamilyAndModelMemory) {
  for (int family : {0, 1, 2, 3, 4, 9, 11}) {
    cParamHolder holder(family);
    ASSERT_NE(holder.Encoder(), nullptr) << family;
    EXPECT_EQ(holder.Encoder()->FamilyCode(), family);
  }
  cParamHolder none(5);
  EXPECT_EQ(none.Encoder(), nullptr);
  EXPECT_EQ(none.GetModelMemory(), 0u);

  cParamHolder holder(1);
  EXPECT_EQ(holder.GetModelMemory(), 0u) << "model code 0 is in no table";
  holder.Encoder()->SetModelCode(222);
  EXPECT_EQ(holder.GetModelMemory(), 4096u);
}

}  // namespace
