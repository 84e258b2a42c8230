#include "pa/smbus/SmartBatteryDecoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ValueCase {
  int command;
  std::vector<int> values;
  bool ok;
  const char* text;
};

const ValueCase kValueCases[] = {
    {0x09, {0xE0, 0x2E}, true, "12000 mV"},
    {0x0A, {0xF6, 0xFF}, true, "-10 mA"},
    {0x0B, {0x00, 0x80}, true, "-32768 mA"},
    {0x15, {0xF6, 0xFF}, true, "65526 mV"},
    {0x00, {0x0F, 0xA0}, true, "A00Fh "},
    {0x07, {0x01, 0x00}, true, "TRUE boolean"},
    {0x07, {0x00, 0x00}, true, "FALSE boolean"},
    {0x1B, {0x6B, 0x4A}, true, "11/3/2017 D/M/Y"},
    {0x16, {0x00, 0x00}, true, "Error{None}(Unit:bitflags)"},
    {0x16, {0x80, 0x10}, true, "Alarms{OVER_TEMP_ALARM }Status{INITIALIZED }Error{None}(Unit:bitflags)"},
    {0x16, {0x0F, 0x00}, true, "Error{--}(Unit:bitflags)"},
    {0x03, {0x01, 0x80}, true, "INTERNAL_CHARGE_CONTROLLER CAPACITY_MODE (Unit:bitflags)"},
    {0x03, {0x00, 0x00}, true, "(Unit:bitflags)"},
    {0x1A, {0x31, 0x21}, true, "Version 1.1 with optional PEC support  Vscale=1 IPScale=2 unsigned int"},
    {0x1A, {0x00, 0x00}, true, "Reserved  Vscale=0 IPScale=0 unsigned int"},
    {0x20, {'A', 0x00, 'b', 0x7F}, true, "A.b."},
    {0x23, {0x01, 0x02}, true, ""},
    {0x1D, {0x01, 0x02}, true, "---"},
    {0x09, {0xE0}, false, ""},
    {0x40, {0x00, 0x00}, false, ""},
    {0x09, {}, false, ""},
};

class SbsValues : public testing::TestWithParam<ValueCase> {};

TEST_P(SbsValues, Text) {
  const ValueCase& c = GetParam();
  QString out = QStringLiteral("stale");
  const int* values = c.values.empty() ? nullptr : c.values.data();
  EXPECT_EQ(SbsDecodeValue(c.command, values, int(c.values.size()), 0, &out), c.ok);
  EXPECT_EQ(out.toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SbsValues, testing::ValuesIn(kValueCases));

TEST(SbsCommands, NamesAndTheUnknownRange) {
  QString name;
  EXPECT_TRUE(SbsCommandName(0x09, &name));
  EXPECT_EQ(name, QStringLiteral("Voltage"));
  EXPECT_TRUE(SbsCommandName(0x29, &name));
  EXPECT_EQ(name, QStringLiteral("resreved"));
  EXPECT_TRUE(SbsCommandName(0x2A, &name));
  EXPECT_EQ(name, QStringLiteral("reserved"));
  EXPECT_FALSE(SbsCommandName(64, &name));
  EXPECT_EQ(name, QStringLiteral("Unknown"));
  EXPECT_FALSE(SbsCommandName(-1, &name));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(SbsCommandTable[i].command, i) << "the table is indexed by command";
}

TEST(SbsCommands, ValuesFromAStartIndex) {
  const int values[] = {0x17, 0xE0, 0x2E};
  QString out;
  EXPECT_TRUE(SbsDecodeValue(0x09, values, 2, 1, &out));
  EXPECT_EQ(out, QStringLiteral("12000 mV"));
  EXPECT_FALSE(SbsDecodeValue(0x09, values, 2, -1, &out));
  EXPECT_FALSE(SbsDecodeValue(0x09, values, 2, 0, nullptr));
}

}  // namespace
