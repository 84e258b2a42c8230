#include <gtest/gtest.h>

#include <string>

#include "SafeSpiProtocol.h"
#include "SafeSpiTestBus.h"

namespace {

std::string Layout(int bits, bool inFrame, bool fixed, bool miso, bool d) {
  SafeSpiFieldSpec spec[12];
  const int n = SafeSpiFieldLayout(bits, inFrame, fixed, miso, d, spec, 12);
  static const char* const kNames[16] = {"",    "TA", "SA",   "RW",    "CAP",   "FrTyp", "D",    "Status",
                                         "IDS", "CE", "DCnt", "DATAI", "DATAO", "CRC",   "Free", "Hi-Z"};
  std::string text;
  for (int k = 0; k < n; ++k)
    text += (k ? " " : "") + std::string(kNames[spec[k].kind]) + " " + std::to_string(spec[k].msb) + ".." +
            std::to_string(spec[k].lsb);
  return text;
}

TEST(SafeSpiProtocol, FieldLayouts) {
  struct Case {
    int bits;
    bool inFrame, fixed, miso, d;
    const char* fields;
  };
  const Case cases[] = {
      {48, false, true, false, false,
       "TA 47..38 RW 37..37 CAP 36..36 FrTyp 35..35 Free 34..28 DATAI 27..8 CRC 7..0"},
      {48, false, false, false, true, "TA 47..38 Free 37..36 FrTyp 35..35 Free 34..8 CRC 7..0"},
      {48, false, true, true, true,
       "D 47..47 SA 46..37 IDS 36..36 CE 35..35 Status 34..33 DCnt 32..29 Free 28..28 DATAO 27..8 CRC 7..0"},
      {48, false, false, true, true,
       "D 47..47 SA 46..37 Free 36..35 Status 34..33 Free 32..28 DATAO 27..8 CRC 7..0"},
      {48, false, true, true, false,
       "D 47..47 SA 46..37 Free 36..36 CE 35..35 Status 34..33 Free 32..28 DATAO 27..8 CRC 7..0"},
      {48, false, false, true, false, "D 47..47 SA 46..37 Free 36..8 CRC 7..0"},
      {32, false, true, false, false, "TA 31..22 RW 21..21 CAP 20..20 FrTyp 19..19 DATAI 18..3 CRC 2..0"},
      {32, false, false, false, false, "TA 31..22 Free 21..20 FrTyp 19..19 Free 18..3 CRC 2..0"},
      {32, false, false, true, true, "D 31..31 SA 30..21 Status 20..20 DATAO 19..4 Status 3..3 CRC 2..0"},
      {32, false, true, true, false, "D 31..31 SA 30..21 Free 20..20 DATAO 19..4 Free 3..3 CRC 2..0"},
      {32, false, false, true, false, "D 31..31 SA 30..21 Free 20..3 CRC 2..0"},
      {32, true, true, false, false, "TA 31..27 Free 26..5 CRC 4..2 Free 1..0"},
      {32, true, false, true, true,
       "Hi-Z 31..27 Free 26..26 D 25..25 SA 24..20 DATAO 19..4 Status 3..3 CRC 2..0"},
      {32, true, true, true, false, "Hi-Z 31..27 Free 26..26 D 25..25 SA 24..20 Free 19..3 CRC 2..0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_EQ(Layout(c.bits, c.inFrame, c.fixed, c.miso, c.d), c.fields);
  }
}

TEST(SafeSpiProtocol, CheckWords) {
  // All-zero data: only one check value fits, so an all-zero word fails.
  EXPECT_EQ(SafeSpiCrc(0, 0), 3u);
  EXPECT_TRUE(SafeSpiCrcMatches(0, 3));
  EXPECT_FALSE(SafeSpiCrcMatches(0, 0));
  EXPECT_EQ(SafeSpiCrc(3, 0), 0x60u);
  EXPECT_TRUE(SafeSpiCrcMatches(3, 0x60));
  EXPECT_FALSE(SafeSpiCrcMatches(3, 0));
  // A flipped data bit spoils a good word of every type.
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    const SafeSpiCrcSpec& spec = SafeSpiCrcOf(type);
    uint64_t word = 0x5A5A5A5A5A5Aull & ((uint64_t(1) << (spec.dataMsb + 1)) - 1);
    word &= ~(((uint64_t(1) << (spec.checkMsb - spec.checkLsb + 1)) - 1) << spec.checkLsb);
    word |= uint64_t(SafeSpiCrc(type, word)) << spec.checkLsb;
    EXPECT_TRUE(SafeSpiCrcMatches(type, word));
    EXPECT_FALSE(SafeSpiCrcMatches(type, word ^ (uint64_t(1) << spec.dataMsb)));
  }
}

TEST(SafeSpiProtocol, ReportTextsSplitIntoAtMostEightParts) {
  const auto ten = SplitReportParts("a / b / c / d / e / f / g / h / i / j", 8);
  ASSERT_EQ(ten.size(), 8u);
  EXPECT_EQ(ten[6], "g");
  EXPECT_EQ(ten[7], "h / i / j");
  EXPECT_EQ(SplitReportParts("one", 8), std::vector<std::string>{"one"});
  EXPECT_TRUE(SplitReportParts("", 8).empty());
}

TEST(SafeSpiProtocol, HexGroupsAndHistograms) {
  EXPECT_EQ(GroupHexPairs("12345"), "1 23 45");
  EXPECT_EQ(GroupHexPairs("1234"), "12 34");
  EXPECT_EQ(GroupHexPairs("12"), "12");
  EXPECT_EQ(GroupHexPairs(std::string(50, 'A')), std::string(50, 'A')) << "grouped would not fit 63";

  SafeSpiHistogram period, active;
  period.Clear();
  active.Clear();
  for (int k = 0; k < 100; ++k) LogHistogramAdd(period, 20);
  for (int k = 0; k < 100; ++k) LogHistogramAdd(active, 10);
  LogHistogramAdd(period, 0);  // ignored
  uint32_t flags = 0;
  EXPECT_DOUBLE_EQ(EstimateSckPeriod(period, active, &flags), 20);
  EXPECT_EQ(flags, 0u);
  LogHistogramAdd(period, 200);  // a pause between bytes
  EstimateSckPeriod(period, active, &flags);
  EXPECT_EQ(flags, 1u << 18);
  LogHistogramAdd(period, 25);  // a period neither regular nor a pause
  EstimateSckPeriod(period, active, &flags);
  EXPECT_EQ(flags, 1u << 19) << "not steady clears the pauses";
  SafeSpiHistogram empty;
  empty.Clear();
  EXPECT_EQ(EstimateSckPeriod(empty, empty, &flags), 0);
}

}  // namespace
