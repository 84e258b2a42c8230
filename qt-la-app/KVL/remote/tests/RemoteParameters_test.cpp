#include <gtest/gtest.h>

#include <limits>

#include "remote/RemoteParameters.h"

namespace {

TEST(RemoteParametersTest, RatesReadWithScaleAndUnitAndRoundHalvesUpward) {
  const struct {
    const char* text;
    bool ok;
    qint64 value;
  } cases[] = {
      {"100M", true, 100000000},
      {"100000000", true, 100000000},
      {"100MHz", true, 100000000},
      {"100ms/s", true, 100000000},
      {" 2.5g ", true, 2500000000},
      {"1e3K", true, 1000000},
      {"2.5", true, 3},
      {"-2.5", true, -2},
      {"0", true, 0},
      {".5", true, 1},
      {"1000G", true, 1000000000000},
      {"1001G", false, 0},
      {"100 M", true, 100000000},
      {"100MS", false, 0},
      {"M", false, 0},
      {"", false, 0},
      {"1e400", false, 0},
      {"100kHz x", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    qint64 value = -7;
    EXPECT_EQ(ParseRateText(c.text, &value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(RemoteParametersTest, TimesReadInPicoseconds) {
  const struct {
    const char* text;
    qint64 ps;
    bool unit;
  } leading[] = {
      {"10ns", 10000, true}, {"1.5us", 1500000, true}, {"3s", 3000000000000, true}, {"7", 7, false},
      {"7NS", 7, false},     {"abc", 0, false},        {"2ms", 2000000000, true},   {"-1.9ps", -1, true},
  };
  for (const auto& c : leading) {
    SCOPED_TRACE(c.text);
    bool unit = !c.unit;
    EXPECT_EQ(ParseTimeToPs(c.text, &unit), c.ps);
    EXPECT_EQ(unit, c.unit);
  }
  const struct {
    const char* text;
    bool ok;
    double ps;
  } withUnit[] = {
      {"10ns", true, 10000}, {" 1 US ", true, 1e6}, {"1us", true, 1e6}, {"5", true, 5},
      {"2 s", true, 2e12},   {"ns", false, 0},      {"1x", false, 0},   {"", false, 0},
  };
  for (const auto& c : withUnit) {
    SCOPED_TRACE(c.text);
    double ps = -1;
    EXPECT_EQ(ParseTimeWithUnit(c.text, &ps), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(ps, c.ps);
    }
  }
}

TEST(RemoteParametersTest, CursorNames) {
  EXPECT_EQ(CursorLetterFromName("CursorQ"), 'Q');
  EXPECT_EQ(CursorLetterFromName("cursor b"), 'B');
  EXPECT_EQ(CursorLetterFromName("CURSORz"), 'Z');
  EXPECT_EQ(CursorLetterFromName("Q"), -1);
  EXPECT_EQ(CursorLetterFromName("Cursor"), -1);
  EXPECT_EQ(CursorLetterFromName("Cursor1"), -1);

  EXPECT_EQ(CursorIndexFromName("A"), 0);
  EXPECT_EQ(CursorIndexFromName("z"), 25);
  EXPECT_EQ(CursorIndexFromName("CursorC"), 2);
  EXPECT_EQ(CursorIndexFromName("cursorc"), 2);
  EXPECT_EQ(CursorIndexFromName("-all"), -1);
  EXPECT_EQ(CursorIndexFromName("-ALL"), -1);
  EXPECT_EQ(CursorIndexFromName(""), -1);
  EXPECT_EQ(CursorIndexFromName("Cursor"), -1);
}

TEST(RemoteParametersTest, NamedParametersAreCheckedForUnknownRepeatedAndMissingValues) {
  const QStringList names{"-ROW", "-COL"};
  QStringList values;
  int code = -1;
  EXPECT_TRUE(ParseNamedParameters({"x", "-row", "3", "-COL", "4"}, 1, names, &values, &code));
  EXPECT_EQ(values, (QStringList{"3", "4"}));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(ParseNamedParameters({"-COL", "4"}, 0, names, &values, &code));
  EXPECT_EQ(values, (QStringList{"", "4"}));
  EXPECT_FALSE(ParseNamedParameters({"-ROW", "1", "-ROW", "2"}, 0, names, &values, &code));
  EXPECT_EQ(code, 13);
  EXPECT_FALSE(ParseNamedParameters({"-X", "1"}, 0, names, &values, &code));
  EXPECT_EQ(code, 13);
  EXPECT_FALSE(ParseNamedParameters({"-ROW"}, 0, names, &values, &code));
  EXPECT_EQ(code, 14);
}

TEST(RemoteParametersTest, WordTables) {
  EXPECT_EQ(LaCaptureStatusText(4), "Capture Finished");
  EXPECT_EQ(LaCaptureStatusText(0), "Capturing");
  EXPECT_EQ(LaCaptureStatusText(19), "SWFilter Processing");
  EXPECT_EQ(LaCaptureStatusText(22), "SWFilter Finished");
  EXPECT_EQ(LaCaptureStatusText(28), "Capture Failed");
  EXPECT_EQ(LaCaptureStatusText(14), "Unknown Status (14)");
  EXPECT_EQ(LaCaptureStatusText(29), "Unknown Status (29)");
  EXPECT_EQ(LaCaptureStatusText(-1), "Unknown Status (-1)");
  EXPECT_EQ(LaStorageModeText(3), "LIVE");
  EXPECT_EQ(LaStorageModeText(5), "Unknown Mode (5)");
  EXPECT_EQ(LaTriggerTypeFromName("free run"), 0);
  EXPECT_EQ(LaTriggerTypeFromName("MCTP over SMBus/I2C"), 50);
  EXPECT_EQ(LaTriggerTypeFromName("ltpi"), 52);
  EXPECT_EQ(LaTriggerTypeFromName("I2C "), -1);
  EXPECT_EQ(ResultListTypeFromText(" stat "), 2);
  EXPECT_EQ(ResultListTypeFromText("Bookmark"), 3);
  EXPECT_EQ(ResultListTypeFromText("list"), 255);
  static const int values[] = {0, 1, 2, 2};
  static const char* const words[] = {"RISE", "FALL", "EITHER", "ALL"};
  EXPECT_EQ(LookupKeyword("rise", values, words, 4), 0);
  EXPECT_EQ(LookupKeyword("All", values, words, 4), 2);
  EXPECT_EQ(LookupKeyword("up", values, words, 4), -1);
}

TEST(RemoteParametersTest, ChannelWidthsAndWindowGeometry) {
  EXPECT_EQ(LaChannelWidthList(16, 64, 64), (QList<int>{16, 32, 64}));
  EXPECT_EQ(LaChannelWidthList(16, 128, 32), (QList<int>{16, 32}));
  EXPECT_EQ(LaChannelWidthList(16, 128, 0), (QList<int>{16, 32, 64, 128}));
  EXPECT_EQ(LaChannelWidthList(64, 32, 64), QList<int>{});
  EXPECT_EQ(LaChannelWidthList(0, 32, 64), QList<int>{});
  EXPECT_EQ(LaChannelWidthList(1 << 30, std::numeric_limits<int>::max(), 0), QList<int>{1 << 30});

  const QRect r = CenteredGeometry(QRect(QPoint(100, 100), QPoint(1099, 899)), 800, 600);
  EXPECT_EQ(r, QRect(QPoint(199, 199), QPoint(998, 798)));
}

TEST(RemoteParametersTest, LoggerTimesAreLocalTimes) {
  // 2021-03-04 05:06:07 UTC.
  const quint64 seconds = 1614834367;
  const QString expected =
      QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime().toString("yyyy-MM-dd hh:mm:ss");
  EXPECT_EQ(DateTimeFromDeviceTime(seconds, 0x1807).toString("yyyy-MM-dd hh:mm:ss"), expected);
  EXPECT_EQ(DateTimeFromDeviceTime(seconds, 0x51807).toString("yyyy-MM-dd hh:mm:ss"), expected);
  // Older files count 32 bits of seconds: the high word is not part of it.
  EXPECT_EQ(DateTimeFromDeviceTime(seconds | (quint64(1) << 40), 0x1806).toString("yyyy-MM-dd hh:mm:ss"),
            expected);
  EXPECT_NE(DateTimeFromDeviceTime(seconds | (quint64(1) << 40), 0x1807).toString("yyyy-MM-dd hh:mm:ss"),
            expected);
}

}  // namespace
