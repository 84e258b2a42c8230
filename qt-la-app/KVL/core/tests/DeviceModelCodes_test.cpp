#include <gtest/gtest.h>

#include "core/DeviceModelCodes.h"

namespace {

TEST(DeviceModelCodes, ClassifiesModelCodes) {
  const struct {
    int code;
    int family;
    bool listReport;
  } cases[] = {
      {99, -1, false},  {100, 0, false},  {121, 0, false},  {143, 0, false},  {144, -1, false},
      {200, 1, true},   {202, 1, false},  {227, 1, true},   {228, -1, false}, {270, 2, true},
      {274, 2, false},  {295, 2, true},   {296, -1, false}, {303, 3, true},   {306, -1, false},
      {313, 3, true},   {323, 3, true},   {333, 3, true},   {405, 4, false},  {406, 4, true},
      {443, 4, true},   {444, -1, false}, {554, -1, true},  {553, 4, false},  {600, 11, false},
      {601, -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModelFamilyOfCode(c.code), c.family) << c.code;
    EXPECT_EQ(IsListReportType(c.code), c.listReport) << c.code;
  }
}

TEST(DeviceModelCodes, NamesFamiliesAndLimitsStorage) {
  EXPECT_EQ(ProductFamilyName(0), ProductFamilyName(10));
  EXPECT_NE(ProductFamilyName(1), ProductFamilyName(2));
  EXPECT_EQ(ProductFamilyName(5), "Unknown");
  EXPECT_EQ(ProductFamilyName(-1), "Unknown");

  EXPECT_FALSE(CheckModelStorageLimit(0, 2000000000LL, true));
  EXPECT_TRUE(CheckModelStorageLimit(16, 1999999999LL, true));
  EXPECT_TRUE(CheckModelStorageLimit(0, 2000000000LL, false));
  EXPECT_FALSE(CheckModelStorageLimit(0, -1, true));  // taken as unsigned: huge
  for (unsigned mode : {17u, 18u, 19u, 22u}) EXPECT_FALSE(CheckModelStorageLimit(mode, 1000, false)) << mode;
}

}  // namespace
