#include "pa/smbus/SpdDecoding.h"

#include <gtest/gtest.h>

namespace {

struct SpdCase {
  int offset;
  int value;
  const char* text;
};

// Bytes of one context, in order: later bytes use what earlier ones left.
const SpdCase kSequence[] = {
    {0, 0x92, "176/256/0~116"},
    {1, 0x11, "Revision 1.1"},
    {1, 0xFF, "Revision Undefined"},
    {2, 0x0B, "DDR3 SDRAM"},
    {2, 0x0C, "Reserved"},
    {3, 0x02, "UDIMM (width = 133.35 mm nom)"},
    {4, 0x03, "Density= 2Gb Bank Addr= 3(8 banks)"},
    {5, 0x19, "Col= 10 Bits Row= 15 Bits"},
    {6, 0x02, "1.5V 1.35V operable"},
    {7, 0x09, "Width= 8 bits Rank= 2 Ranks"},
    {8, 0x0B, "Primary= 64 bits Extension= 8 bits"},
    {9, 0x11, "Timebase: 1.00 ps"},
    {9, 0x10, "Timebase: Undefined"},
    {10, 0x01, "Dividend: 1"},
    {11, 0x08, "Divisor: 8 Timebase: 0.125 ns"},
    {12, 0x0C, "Coarse tCKmin: 1.500 ns"},
    {13, 0x00, ""},
    {14, 0x7E, "Actual CAS Latencies supported= 5, 6, 7, 8, 9, 10"},
    {14, 0x00, "Actual CAS Latencies supported= -"},
    {15, 0x81, "Actual CAS Latencies supported= 12, Reserved"},
    {16, 0x69, "13.125 ns"},
    {21, 0x11, "11h"},
    {22, 0x18, "35.000 ns"},
    {23, 0x81, "48.125 ns"},
    {30, 0x82, "RZQ/7 DLL-Off Mode Supported"},
    {30, 0x00, "No optional features supported"},
    {31, 0x05, "0-95 degree C supported; 2X refresh at 85-95 degree C; ASR supported; "},
    {32, 0x80, "Thermal sensor accuracy undefined; Thermal sensor incorporated"},
    {33, 0x00,
     "Signal Loading= Not specified DieCount= Not specified SDRAM Device Type= Standard Monolithic DRAM "
     "Device"},
    {117, 0x02, "2h"},
    {118, 0x9E, "Corsair"},
    {148, 0x00, "0h"},
    {149, 0x9E, "9Eh"},
    {120, 0x1A, "Year: Invalid BCD (1Ah)"},
    {120, 0x17, "Year: 2017"},
    {121, 0xA0, "Week: Invalid BCD (A0h)"},
    {121, 0x42, "Week: 42"},
    {200, 0x55, ""},
    {11, 0x00, "Divisor: 0 Timebase: Undefined"},
    {12, 0x0C, "Coarse tCKmin: Undefined"},
};

TEST(SpdDecoding, ASequenceCarriesItsContext) {
  SpdDecodeContext context;
  int dividend = 0;
  for (const SpdCase& c : kSequence) {
    SpdSetDividend(context, dividend);
    const int values[] = {c.value};
    QString out = QStringLiteral("stale");
    EXPECT_TRUE(SpdDecodeByte(context, c.offset, values, 1, 0, &out)) << c.offset;
    EXPECT_EQ(out.toStdString(), c.text) << "byte " << c.offset;
    dividend = c.value;
  }
}

TEST(SpdDecoding, NamesAndRegions) {
  const struct {
    int offset;
    const char* name;
  } kNames[] = {
      {0, "Number of Bytes Used/SPD Device Size/CRC Coverage"},
      {39, "Reserved"},
      {60, "Module Type Specific Section"},
      {118, "Module Manufacturer ID Code(MSB)"},
      {122, "Module Serial Number"},
      {128, "Module Part Number"},
      {150, "Manufacturer Specific Data"},
      {200, "Open for Customer Use"},
      {256, "Unknown"},
      {-1, "Unknown"},
  };
  for (const auto& n : kNames) {
    QString name;
    EXPECT_TRUE(SpdByteName(n.offset, &name));
    EXPECT_EQ(name.toStdString(), n.name) << n.offset;
  }
  EXPECT_FALSE(SpdByteName(0, nullptr));
  int rows = 0;
  while (SpdFieldTable[rows].offset >= 0) ++rows;
  EXPECT_EQ(rows, 50);
}

TEST(SpdDecoding, RefusesMissingValues) {
  SpdDecodeContext context;
  QString out;
  const int values[] = {1};
  EXPECT_FALSE(SpdDecodeByte(context, 2, nullptr, 1, 0, &out));
  EXPECT_FALSE(SpdDecodeByte(context, 2, values, 0, 0, &out));
  EXPECT_FALSE(SpdDecodeByte(context, 2, values, 1, -1, &out));
  EXPECT_FALSE(SpdDecodeByte(context, 2, values, 1, 0, nullptr));
}

}  // namespace
