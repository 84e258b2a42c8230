#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SpiNandTableCursor.h"
#include "SpiNandTables.h"

namespace {

// Each table as a device in one of its read modes reaches it.
struct TablePin {
  const char* name;
  int vendor, device, mode;
  int rows;
  uint8_t first, last;
  std::vector<uint8_t> varRows;
};

void PrintTo(const TablePin& c, std::ostream* os) { *os << c.name; }

class SpiNandTable : public ::testing::TestWithParam<TablePin> {};

TEST_P(SpiNandTable, RowCountFirstLastAndVariantRows) {
  const TablePin& p = GetParam();
  SpiNandTableCursor cursor;
  cursor.SelectDevice(p.vendor, p.device);
  cursor.SetReadMode(p.mode);
  ASSERT_EQ(cursor.RowCount(), p.rows);
  EXPECT_EQ(cursor.Row(0).opcode, p.first);
  EXPECT_EQ(cursor.Row(p.rows - 1).opcode, p.last);
  EXPECT_EQ(cursor.Row(p.rows).name, nullptr) << "an empty row ends the table";
  EXPECT_STREQ(cursor.Row(p.rows + 1).name, "Unknown OpCode");
  EXPECT_STREQ(cursor.Row(p.rows + 1).shortName, "Unknown");
  std::vector<uint8_t> var;
  std::set<uint8_t> seen;
  for (int i = 0; i < p.rows; ++i) {
    const SpiNandCommand& r = cursor.Row(i);
    EXPECT_TRUE(seen.insert(r.opcode).second) << "opcode " << int(r.opcode) << " twice";
    EXPECT_EQ(cursor.RowOf(r.opcode), i);
    if (r.flags & kVar) var.push_back(r.opcode);
  }
  EXPECT_EQ(var, p.varRows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tables, SpiNandTable,
    ::testing::Values(
        TablePin{"T1",  0, 0, 0, 19, 0xD8, 0x06, {}},
        TablePin{"T2",  1, 0, 0, 29, 0xD8, 0xA9, {}},
        TablePin{"T3",  1, 0, 1, 29, 0xD8, 0xA9, {}},
        TablePin{"T4",  1, 1, 0, 30, 0xD8, 0xC2, {}},
        TablePin{"T5",  1, 1, 1, 30, 0xD8, 0xC2, {}},
        TablePin{"T6",  1, 2, 0, 40, 0xD8, 0xAB, {}},
        TablePin{"T7",  1, 2, 1, 40, 0xD8, 0xAB, {}},
        TablePin{"T8",  1, 3, 0, 34, 0xD8, 0x99, {}},
        TablePin{"T9",  1, 3, 1, 34, 0xD8, 0x99, {}},
        TablePin{"T10", 1, 4, 0, 31, 0xD8, 0xAD, {}},
        TablePin{"T11", 1, 4, 1, 31, 0xD8, 0xAD, {}},
        TablePin{"T12", 2, 0, 0, 20, 0xD8, 0x34, {}},
        TablePin{"T13", 2, 1, 0, 23, 0xD8, 0x3F, {}},
        TablePin{"T14", 2, 4, 0, 24, 0x0F, 0xA9, {}},
        TablePin{"T15", 2, 4, 1, 27, 0x0F, 0x3F, {}},
        TablePin{"T16", 2, 6, 0, 24, 0x0F, 0xA9, {}},
        TablePin{"T17", 2, 6, 1, 27, 0x0F, 0x3F, {}},
        TablePin{"T18", 3, 0, 0, 20, 0xD8, 0x72, {}},
        TablePin{"T19", 3, 2, 0, 21, 0xD8, 0xC4, {}},
        TablePin{"T20", 3, 5, 0, 26, 0x06, 0x99, {0x13, 0x10}},
        TablePin{"T21", 3, 6, 0, 26, 0x06, 0x99, {0x13, 0x10}},
        TablePin{"T22", 3, 9, 0, 29, 0x06, 0xA5, {0x13, 0x10}},
        TablePin{"T23", 4, 0, 0, 30, 0x06, 0x10, {}},
        TablePin{"T24", 5, 0, 0, 28, 0x06, 0x10, {}},
        TablePin{"T25", 5, 6, 0, 20, 0x06, 0x10, {}},
        TablePin{"T26", 5, 7, 0, 20, 0x06, 0x10, {}},
        TablePin{"T27", 6, 0, 0, 25, 0xD8, 0x2C, {}},
        TablePin{"T28", 6, 2, 0, 27, 0xD8, 0x44, {}},
        TablePin{"T29", 6, 3, 0, 17, 0x06, 0x10, {}},
        TablePin{"T30", 7, 0, 0, 18, 0x06, 0x10, {}},
        TablePin{"T31", 7, 2, 0, 22, 0x06, 0xB4, {}},
        TablePin{"T32", 7, 5, 0, 21, 0x06, 0xB3, {}},
        TablePin{"T33", 9, 0, 0, 22, 0xFF, 0x2C, {}},
        TablePin{"T34", 9, 1, 0, 22, 0xFF, 0x2C, {}},
        TablePin{"T35", 10, 0, 0, 24, 0x06, 0x2C, {0x13, 0x10}}),
    [](const ::testing::TestParamInfo<TablePin>& info) { return std::string(info.param.name); });
// clang-format on

TEST(SpiNandTables, EveryVendorsDeviceListInOrder) {
  const std::vector<std::vector<std::string>> expected = {
      {"MT29FXG01AAADD"},
      {"W25N01GV", "W25M02GV", "W25N01JW", "W25N02KV", "W25N04LW"},
      {"MX35LFXGE4AB", "MX35LF1G24AD", "MX35LF2G24AD", "MX35LF4G24AD", "MX35UF1GE4AD", "MX35UF2GE4AD",
       "MX35UF4GE4AD"},
      {"GD5FXXQ4XAYIG", "GD5FXXQ4XBYIG", "GD5F1GQ4XCXIG", "GD5F2GQ4XCXIG", "GD5F4GQ4XCXIG", "GD5F4GQ5xExxG",
       "GD5F4GQ5xFxxG", "GD5F4GQ6xExxG", "GD5F4GQ6xFxxG", "GD5F4GM7xExxG"},
      {"PN26G01A", "XT26G01A"},
      {"FM25G01", "FM25G01A", "FM25G01B", "FM25G02", "FM25G02A", "FM25G02B", "FM25S01", "FM25S01A",
       "FM25S02A", "FM25LS01"},
      {"F50D1G41LB(2M)", "F50D2G41XA(2B)", "F50D4G41XB(2X)", "F50L1G41A(2Y)", "F50L1G41LB(2M)",
       "F50L2G41XA(2B)"},
      {"DS35X1GAXXX", "DS35X2GAXXX", "DS35X2GBXXX", "DS35X1GBXXX", "DS35X4GMXXX", "DS35X12BXXX",
       "DS35X2GBSXXX", "DS35X2GDXXX", "DS35X4GBXXX", "DS35X8GMXXX"},
      {"ZD35XXGAXXX"},
      {"S35ML01", "S35ML02", "S35ML04"},
      {"P25N01GHA"},
  };
  const char* const vendors[] = {"Micron", "Winbond", "Macronix",  "GigaDevice",  "Xtxtech (Paragon)",
                                 "Fudan",  "ESMT",    "Dosilicon", "ZettaDevice", "SkyHigh",
                                 "Puya"};
  ASSERT_EQ(expected.size(), size_t(spinand::kVendorCount));
  for (int v = 0; v < spinand::kVendorCount; ++v) {
    EXPECT_STREQ(spinand::Vendors()[v].name, vendors[v]);
    std::vector<std::string> names;
    for (int d = 0; d < spinand::DeviceCount(v); ++d) names.push_back(spinand::Device(v, d)->name);
    EXPECT_EQ(names, expected[size_t(v)]) << vendors[v];
  }
}

TEST(SpiNandTables, OnlyEsmtTablesLackReset) {
  for (int v = 0; v < spinand::kVendorCount; ++v) {
    for (int d = 0; d < spinand::DeviceCount(v); ++d) {
      for (int mode : {0, 1}) {
        SpiNandTableCursor cursor;
        cursor.SelectDevice(v, d);
        cursor.SetReadMode(mode);
        const bool unknown = cursor.IsUnknown(cursor.RowOf(0xFF));
        EXPECT_EQ(unknown, v == 6) << spinand::Device(v, d)->name;
        if (!unknown) {
          EXPECT_TRUE(strcasecmp(cursor.Row(cursor.RowOf(0xFF)).name, "RESET") == 0);
        }
      }
    }
  }
}

TEST(SpiNandTables, OutOfRangeSettingsSelectNoTableInsteadOfReadingPastTheLists) {
  for (auto [vendor, device] : {std::pair{11, 0}, {15, 0}, {0, 1}, {10, 1}, {1, 127}}) {
    SpiNandTableCursor cursor;
    cursor.SelectDevice(vendor, device);
    EXPECT_EQ(cursor.Device(), nullptr);
    EXPECT_EQ(cursor.RowCount(), 0);
    for (int opcode : {0x03, 0x0F, 0xFF}) EXPECT_TRUE(cursor.IsUnknown(cursor.RowOf(uint8_t(opcode))));
    EXPECT_STREQ(cursor.Row(cursor.RowOf(0x03)).name, "Unknown OpCode");
  }
}

TEST(SpiNandTables, StoredVendorTenIsPuya) {
  SpiNandTableCursor cursor;
  cursor.SelectDevice(10, 0);
  ASSERT_NE(cursor.Device(), nullptr);
  EXPECT_STREQ(spinand::Vendors()[10].name, "Puya");
  EXPECT_STREQ(cursor.Device()->name, "P25N01GHA");
  EXPECT_EQ(spinand::kDialogVendorCount, 10);
}

TEST(SpiNandTables, FeatureRegistersMatchWholeAddressesAndSwitchTheReadMode) {
  SpiNandTableCursor cursor;
  cursor.SelectDevice(2, 4);  // MX35UF1GE4AD: CONT is bit 2, inverted
  EXPECT_STREQ(cursor.FeatureRegister(0xB0)->name, "Configuration");
  EXPECT_EQ(cursor.FeatureRegister(0xA5), nullptr) << "a low nibble names no register";
  EXPECT_FALSE(cursor.ApplyFeatureFields(0xA5, 0x00));
  EXPECT_TRUE(cursor.ApplyFeatureFields(0xB0, 0x00));
  EXPECT_EQ(cursor.ReadMode(), 1);
  for (int opcode : {0x30, 0x31, 0x3F}) EXPECT_FALSE(cursor.IsUnknown(cursor.RowOf(uint8_t(opcode))));
  EXPECT_TRUE(cursor.ApplyFeatureFields(0xB0, 0x04));
  EXPECT_EQ(cursor.ReadMode(), 0);
  EXPECT_TRUE(cursor.IsUnknown(cursor.RowOf(0x30)));
  const SpiNandCommand& read = cursor.Row(cursor.RowOf(0x03));
  EXPECT_EQ(read.addressBytes, 0);
  EXPECT_EQ(read.dummyBits, 24);

  cursor.SelectDevice(1, 0);  // W25N01GV: BUF is bit 3
  cursor.ApplyFeatureFields(0xB0, 0x08);
  EXPECT_EQ(cursor.ReadMode(), 1);
  EXPECT_EQ(cursor.Row(cursor.RowOf(0x03)).addressBytes, 2);
}

TEST(SpiNandTables, WrapSizesByPageSize) {
  struct Case {
    int page, warp, size;
  };
  for (const Case& c :
       {Case{2112, 0x0, 2112}, Case{2112, 0x4, 2048}, Case{2112, 0x8, 64}, Case{2112, 0xC, 16},
        Case{2176, 0x0, 2176}, Case{2176, 0xB, 64}, Case{4352, 0x4, 4096}, Case{4352, 0x0, 4352},
        Case{4224, 0x0, 2112}, Case{4224, 0x4, 2048}})
    EXPECT_EQ(spinand::WrapSize(c.page, c.warp), c.size) << c.page << " " << c.warp;
}

}  // namespace
