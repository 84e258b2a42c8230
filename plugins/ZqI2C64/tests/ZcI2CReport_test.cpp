#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "I2cTestBus.h"
#include "ZqI2C64Api.h"

namespace {

std::string Report;

int32_t CollectReport(const void* data, int32_t length) {
  if (data) Report.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

// The header of the default protocol report, every colour pair of the
// common table.
const char kColours[] =
    "||000000FFFFFF0000003099FF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99"
    "000000FF99CC000000FFFFFF000000FF00FF00000000CCFF00000000FFFF00000000FF00000000FFFF00"
    "000000FFCC00FFFFFF3333E1FFFFFF000000";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

class I2cReport : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    GetPluginInfo(&info);
    Report.clear();
    bus.Idle(20);
  }
  std::vector<std::string> Run(uint16_t options = 0, uint32_t filterWord = 1) {
    bus.Finish(40);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.writeOutput = CollectReport;
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqI2C64.so");
    cfg.optionBits |= options;
    cfg.settings[1].first = int32_t(filterWord);
    Analysis(&cfg);
    return Lines(Report);
  }
  I2cTestBus bus;
  _PLUGINCFG cfg;
};

constexpr uint16_t kShowNack = 1u << 1;
constexpr uint16_t kTiming = 1u << 3;
constexpr uint16_t kAscii = 1u << 4;

TEST_F(I2cReport, WriteFrameIsOneRowWithDataAndAscii) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Byte(0x41);
  bus.Byte(0x42);
  bus.Stop();
  const auto lines = Run(kAscii);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            std::string(kColours) + "||Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information");
  // Every column in the data-write colour (pair 4: entries 10 and 11).
  EXPECT_EQ(
      lines[1],
      "|@01ABABABABABABABABABABABAB|@20,\"Start\",\"Wr 50\",\"41\",\"42\",\" \",\" \",\" \",\" \",\" \","
      "\" \",\"AB\",\" \"");
}

TEST_F(I2cReport, NacksAreMarkedOnlyWhenAsked) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Byte(0x41);
  bus.Byte(0x42, true);
  bus.Stop();
  bus.Start();
  bus.Byte(0x22 << 1, true);
  bus.Stop();
  auto lines = Run(kShowNack);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"41\",\"42*\","), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(",\"Start\",\"Wr 22*\","), std::string::npos) << lines[2];
  EXPECT_EQ(lines[0].find(",ASCII,"), std::string::npos) << "the ASCII column has no title";
  Report.clear();
  lines = Run();
  EXPECT_NE(lines[1].find("\"41\",\"42\","), std::string::npos) << lines[1];
}

TEST_F(I2cReport, LongFramesContinueOnRowsWithoutStatus) {
  bus.Start();
  bus.Byte(0x50 << 1);
  int64_t ninth = 0;
  for (int i = 0; i < 10; ++i) {
    if (i == 8) ninth = bus.Now() + 5;  // the rise of its first bit
    bus.Byte(uint8_t(0x30 + i));
  }
  bus.Stop();
  const auto lines = Run();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"30\",\"31\",\"32\",\"33\",\"34\",\"35\",\"36\",\"37\","), std::string::npos);
  EXPECT_EQ(lines[2], "|@01ABABABABABABABABABABABAB|@" + std::to_string(ninth) +
                          ",\" \",\" \",\"38\",\"39\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \"");
}

TEST_F(I2cReport, RepeatedStartContinuesAndAFrameWithoutStopIsMarked) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Byte(0x01);
  bus.Start();
  bus.Byte(0x50 << 1 | 1);
  bus.Byte(0x99, true);
  bus.Stop();
  bus.Idle(40);
  bus.Start();
  bus.Byte(0x60 << 1);
  bus.Byte(0x02);
  // No STOP: the clock goes high and stays there for more than 5 ms (which
  // ends the frame), then a new frame starts.
  bus.SdaLine(true);
  bus.Wait(5);
  bus.Scl(true);
  bus.Wait(260000);
  bus.Start();
  bus.Byte(0x61 << 1);
  bus.Stop();
  const auto lines = Run();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[1].find(",\"Start\",\"Wr 50\",\"01\","), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find("No Stop"), std::string::npos) << "a repeated START follows";
  EXPECT_NE(lines[2].find(",\"Repeat Start\",\"Rd 50\",\"99\","), std::string::npos) << lines[2];
  // Data read colour (pair 6: E and F) on every column.
  EXPECT_EQ(lines[2].substr(0, 28), "|@01EFEFEFEFEFEFEFEFEFEFEFEF");
  EXPECT_NE(lines[3].find(",\"Start\",\"Wr 60\",\"02\","), std::string::npos) << lines[3];
  EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "\"No Stop\"");
  EXPECT_EQ(lines[3].substr(4 + 2 * 11, 2), "UV") << "Information in pair 14 (entries 30 and 31)";
  EXPECT_NE(lines[4].find(",\"Start\",\"Wr 61\","), std::string::npos) << lines[4];
}

TEST_F(I2cReport, EightBitAddressCellAndTimingRows) {
  bus.Start();
  bus.Byte(0xA0);
  bus.Byte(0x10);
  bus.Stop();
  bus.Finish(40);
  bus.Bind(cfg);
  DefaultSettings(&cfg);
  cfg.writeOutput = CollectReport;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP1");
  cfg.settings[0].first = int32_t(0x40000000u);
  Analysis(&cfg);
  auto lines = Lines(Report);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("||Clock,Status,Address(8b),D0,"), std::string::npos);
  EXPECT_NE(lines[1].find(",\"Start\",\"Wr  A0 \",\"10\","), std::string::npos) << lines[1];

  // Timing mode: one row per long SCL low phase, in pair 14.
  I2cTestBus slow;
  bus = slow;
  bus.Idle(20);
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Stretch(1500);
  bus.Byte(0x11);
  bus.Stop();
  Report.clear();
  bus.Finish(40);
  bus.Bind(cfg);
  DefaultSettings(&cfg);
  cfg.writeOutput = CollectReport;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP1");
  cfg.optionBits |= kTiming;
  cfg.settings[1].second = 25;
  lines = Lines(Report);
  Analysis(&cfg);
  lines = Lines(Report);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kColours) + "||Clock,Duration");
  EXPECT_EQ(lines[1].substr(0, 8), "|@01UV|@");
  EXPECT_EQ(lines[1].substr(lines[1].find(',')), ",\"30.20 us\"");
}

}  // namespace
