#include "pa/pmbus/PMBusRowDetail.h"
#include "pa/pmbus/PMBusCommandNames.h"
#include "pa/pmbus/cPAPMBus_FWData.h"

#include "core/lists/zQListFileExt.h"

#include <gtest/gtest.h>

namespace {

// A command data cell as the engine builds it: tag 3, command, mode or
// command, exponent or count high, count low, then the tagged bytes and
// their acknowledge flags.
QByteArray CommandCell(int command, const std::vector<int>& data, int mode = -1, int exponent = -1) {
  QByteArray cell;
  cell.append(char(3));
  cell.append(char(command));
  const bool vout = command == 0x21 || command == 0x8B;
  cell.append(char(vout ? mode & 0xFF : command));
  cell.append(char(vout ? exponent & 0xFF : int(data.size()) >> 8));
  cell.append(char(data.size() & 0xFF));
  cell.append(char(2));
  for (int b : data) cell.append(char(b));
  for (size_t i = 0; i < data.size(); ++i) cell.append(char(0));
  return cell;
}

struct DetailCase {
  const char* name;
  int command;
  std::vector<int> data;
  int mode;
  int exponent;
  bool readRow;
  const char* contains;
  const char* absent;
};

const DetailCase kCases[] = {
    {"Temperature",
     0x8D,
     {0x20, 0xEB},
     -1,
     -1,
     true,
     "\nREAD_TEMPERATURE_1(8D)\n\nEB20:\n100.000000 degree C\n",
     nullptr},
    {"VoutLinear", 0x8B, {0x00, 0x0C}, 0, 0x17, true, "\nREAD_VOUT(8B)\n\n0C00:\nVoltage(6.00 V)\n", nullptr},
    {"VoutBeforeAnyMode", 0x8B, {0x00, 0x0C}, 0xFF, 0xFF, true, nullptr, "READ_VOUT"},
    {"VoutModeZeroWithoutExponent", 0x21, {0x00, 0x0C}, 0, 0xFF, false, "0C00:\n", "Voltage"},
    {"VoutVid", 0x21, {0x34, 0x12}, 1, 0xFF, false, "VID(1234)\n", nullptr},
    {"VoutDirect", 0x21, {0x34, 0x12}, 2, 0xFF, false, "Y(1234)\n", nullptr},
    {"VoutHalfFloat", 0x8B, {0x00, 0x46}, 3, 0xFF, true, "Voltage(6.00 V)\n", nullptr},
    {"VoutHalfFloatNegative", 0x8B, {0x00, 0xC6}, 3, 0xFF, true, "Voltage(-6.00 V)\n", nullptr},
    {"StatusTemperatureOnlyHighBits",
     0x7D,
     {0xFF},
     -1,
     -1,
     true,
     "FF:\nOT_FAULT\nOT_WARNING\nUT_WARNING\nUT_FAULT\n",
     "\n\n\n"},
    {"StatusWordOneByteIsIncomplete", 0x79, {0x44}, -1, -1, true, "44:\nIncomplete word", "VOUT\n"},
    {"StatusWordBothBytes",
     0x79,
     {0x44, 0x80},
     -1,
     -1,
     true,
     "8044:\nOFF\nTEMPERATURE\nVOUT\n",
     "Incomplete"},
    {"VoutMode", 0x20, {0x17}, -1, -1, true, "17:\nMode:ULINEAR16\nExponent(17)\n", nullptr},
    {"QueryRequest", 0x1A, {0x01, 0x8B}, -1, -1, false, "Block:01\nData:8B\nREAD_VOUT (8B)\n", nullptr},
    {"QueryResponse",
     0x1A,
     {0x01, 0xA0},
     -1,
     -1,
     true,
     "b[7]:Command is supported\nb[6]:Command is not supported for write\nb[5]:Command is supported for "
     "read\nb[4..2]:Linear Data Format used\n",
     nullptr},
    {"Operation",
     0x01,
     {0x80},
     -1,
     -1,
     false,
     "80:\nb[7]:Output ON\nb[5:4]:Nominal output voltage is set by VOUT_COMMAND\nb[1]:Nominal output voltage "
     "is "
     "not updated\n",
     nullptr},
    {"ReadVin", 0x88, {0x20, 0xEB}, -1, -1, true, "EB20:\n100.000000 V\n", nullptr},
    {"FanSpeed",
     0x91,
     {0x20, 0xEB},
     -1,
     -1,
     true,
     "\nREAD_FAN_SPEED_2(91)\n\nEB20:\n100.000000 RPM\n",
     nullptr},
    {"MaxTemp",
     0xC0,
     {0x20, 0xEB},
     -1,
     -1,
     true,
     "\nMFR_MAX_TEMP_1(C0)\n\nEB20:\n100.00 degree C\n",
     nullptr},
    {"Revision", 0x98, {0x22}, -1, -1, true, "Part I Rev.:1.2\nPart II Rev.:1.2\n", nullptr},
    {"AppProfileShort", 0x9F, {0x04, 0x01}, -1, -1, true, "\nAPP_PROFILE_SUPPORT(9F)\n\n", "Block Count"},
    {"WriteProtect",
     0x10,
     {0x80},
     -1,
     -1,
     false,
     "Disable all writes except to the WRITE_PROTECT command",
     nullptr},
};

class PMBusDetail : public testing::TestWithParam<DetailCase> {};

TEST_P(PMBusDetail, DecodesTheCell) {
  const DetailCase& c = GetParam();
  const QString text =
      PMBusDecodeText(CommandCell(c.command, c.data, c.mode, c.exponent), QByteArray(), false, c.readRow);
  if (c.contains) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.contains))) << text.toStdString();
  } else {
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
  }
  if (c.absent) {
    EXPECT_FALSE(text.contains(QString::fromLatin1(c.absent))) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PMBusDetail, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DetailCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PMBusDetailRows, PagePlusReadJoinsTheWriteRowBeforeIt) {
  using Cell = cPAPMBus_FWData::Cell;
  zQListFileExt<PAReportRecord> list;
  PAReportRecord write;
  write.cells[Cell::kStatusCell] = 0;
  write.cells[Cell::kRwCell] = 3;
  write.cells[Cell::kDataCell] = CommandCell(0x06, {0x02, 0x01, 0x8B});
  list.append(write);
  PAReportRecord read;
  read.cells[Cell::kStatusCell] = 1;
  read.cells[Cell::kRwCell] = 2;
  read.cells[Cell::kDataCell] = CommandCell(0x06, {0x02, 0x00, 0x0C});
  list.append(read);
  QString text;
  ASSERT_TRUE(PMBusRowDetail(&list, 1, &text));
  for (const char* line : {"BLOCK COUNT=2", "PAGE NUMBER=01", "COMMAND CODE=8B", "LOWER DATA BYTE=00",
                           "UPPER DATA BYTE=0C", "[Raw Data]"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
  EXPECT_TRUE(text.startsWith(QStringLiteral("<"))) << "wrapped for the detail view";

  PAReportRecord empty;
  empty.cells[Cell::kDataCell] = CommandCell(0x01, {});
  list.append(empty);
  QString unchanged = QStringLiteral("before");
  EXPECT_TRUE(PMBusRowDetail(&list, 2, &unchanged));
  EXPECT_EQ(unchanged, QStringLiteral("before")) << "a count of 0 gives no detail";
  EXPECT_TRUE(PMBusRowDetail(&list, 99, &unchanged));
}

TEST(PMBusCommandNames, TheNamedRanges) {
  const struct {
    int code;
    const char* name;
  } kNames[] = {{0x00, "PAGE"},
                {0x09, "Reserved"},
                {0x3A, "FAN_COFIG_1_2"},
                {0x67, "Reserved (Was Used In Rev. 1.0)"},
                {0x8B, "READ_VOUT"},
                {0xB0, "USER_DATA_00"},
                {0xBF, "USER_DATA_15"},
                {0xC3, "Reserved"},
                {0xC4, "MFR_SPECIFIC_C4"},
                {0xFD, "MFR_SPECIFIC_FD"},
                {0xFE, "MFR_SPECIFIC_COMMAND_EXT"},
                {0xFF, "PMBUS_COMMAND_EXT"},
                {0x100, "Reserved"}};
  for (const auto& n : kNames) EXPECT_EQ(PMBusCommandName(n.code), QString::fromLatin1(n.name)) << n.code;
  EXPECT_EQ(PMBusCommandText(0x20), QStringLiteral("VOUT_MODE (20)"));
  EXPECT_DOUBLE_EQ(PMBusFieldValue(0x1D, 5), 0.125);
  EXPECT_DOUBLE_EQ(PMBusFieldValue(0x400, 11), -1024.0);
  EXPECT_DOUBLE_EQ(PMBusFieldValue(7, 3), 7.0);
}

}  // namespace
