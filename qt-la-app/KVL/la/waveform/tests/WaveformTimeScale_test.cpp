#include "la/waveform/WaveformTimeScale.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveformTimeScale, TimeDivTableRunsOneTwoFiveFrom1psTo5e16ps) {
  const struct {
    int index;
    quint64 ps;
  } cases[] = {{0, 1},          {1, 2},   {2, 5},  {3, 10}, {24, 100000000}, {25, 200000000}, {26, 500000000},
               {48, 10000000000000000ULL}, {49, 20000000000000000ULL}, {50, 50000000000000000ULL}, {51, 0}, {52, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(WaveformTimeScale::TimeDivValue(c.index), c.ps) << c.index;
  // Index 25 across a 1000-px rectangle with 100 px per division.
  EXPECT_EQ(WaveformTimeScale::DisplayWidthFor(25, 1000, 100), 2000000000);
  // Rounded half up: 1005 px is 10.05 divisions of 1 ps.
  EXPECT_EQ(WaveformTimeScale::DisplayWidthFor(0, 1005, 100), 10);
  EXPECT_EQ(WaveformTimeScale::DisplayWidthFor(2, 1010, 100), 51);
  EXPECT_EQ(WaveformTimeScale::FirstTimeDivIndexAtLeast(3), 2);
  EXPECT_EQ(WaveformTimeScale::FirstTimeDivIndexAtLeast(200000000), 25);
  EXPECT_EQ(WaveformTimeScale::FirstTimeDivIndexAtLeast(50000000000000001ULL), -1);
}

TEST(WaveformTimeScale, FormatTimeTextTable) {
  const struct {
    quint64 ps;
    bool noSeconds, truncate, noPrefix;
    const char* text;
  } cases[] = {
      {1500, false, false, false, "1.5 ns"},
      {1230000, false, false, false, "1.23 us"},
      {2000000000000ULL, false, false, false, "2 s"},
      {999, false, false, false, "999 ps"},
      {999999, false, false, false, "1000 ns"},  // the carry stays in the prefix
      {999999, false, true, false, "999.99 ns"},
      {1005, false, false, false, "1.01 ns"},    // half up
      {1005, false, true, false, "1 ns"},
      {1050, false, false, false, "1.05 ns"},
      {1100, false, false, false, "1.1 ns"},
      {0, false, false, false, "0 ps"},
      {12500000, true, false, false, "12.5 u"},
      {12500000, true, false, true, "12.5"},
      {200000000, false, false, false, "200 us"},
      {5000000000000000ULL, false, false, false, "5000 s"},  // seconds as an integer from 10^15 ps
      {1234567890000000ULL, false, false, false, "1234 s"},
      {7300000000ULL, false, true, false, "7.3 ms"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeText(c.ps, c.noSeconds, c.truncate, c.noPrefix), QString(c.text)) << c.ps;
  }
}

}  // namespace
