#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "I2cTestBus.h"
#include "ZqI2CEEPROM64Api.h"

namespace {

std::string Report;

int32_t CollectReport(const void* data, int32_t length) {
  if (data) Report.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

// A report row: its colour characters (two per column), clock and cells.
struct Row {
  std::string colours;
  long long clock = -1;
  std::vector<std::string> cells;
};

Row ParseRow(const std::string& line) {
  Row row;
  const size_t bar = line.find("|@", 2);
  row.colours = line.substr(4, bar - 4);
  const size_t comma = line.find(',', bar);
  row.clock = std::stoll(line.substr(bar + 2, comma - bar - 2));
  for (size_t at = comma + 1; at < line.size();) {
    const size_t close = line.find('"', at + 1);
    row.cells.push_back(line.substr(at + 1, close - at - 1));
    at = close + 2;
  }
  return row;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

class EepromReport : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    GetPluginInfo(&info);
    Report.clear();
    bus.Idle(20);
  }
  std::vector<std::string> Run(uint16_t options = 0x1502) {
    bus.Finish(40);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.optionBits = options;
    cfg.writeOutput = CollectReport;
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqI2CEEPROM64.so");
    count = Analysis(&cfg);
    return Lines(Report);
  }
  I2cTestBus bus;
  _PLUGINCFG cfg;
  int count = 0;
};

// A cell of row k is blank.
constexpr const char* kBlank = " ";

TEST_F(EepromReport, WriteFrameIsOneRowWithItsFieldsDataAndAscii) {
  bus.Start();
  const int64_t start = bus.Now() - 15;
  bus.Byte(0xA6);
  bus.Byte(0x10);
  bus.Byte(0x41);
  bus.Byte(0x42);
  bus.Stop();
  const auto lines = Run();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("||Clock,Control Code,Chip Select,Read/Write,Word Address,D0,"), std::string::npos);
  const Row row = ParseRow(lines[1]);
  EXPECT_EQ(row.clock, start) << "the row starts at the START";
  ASSERT_EQ(row.cells.size(), 21u);
  EXPECT_EQ(row.cells[0], "A");
  EXPECT_EQ(row.cells[1], "3") << "chip select, one digit";
  EXPECT_EQ(row.cells[2], "Write");
  EXPECT_EQ(row.cells[3], "10");
  EXPECT_EQ(row.cells[4], "41");
  EXPECT_EQ(row.cells[5], "42");
  for (int k = 6; k < 20; ++k) EXPECT_EQ(row.cells[size_t(k)], kBlank);
  EXPECT_EQ(row.cells[20], "AB");
  // Colour entry 4 (write) is the header's pair 4: characters A and B.
  EXPECT_EQ(row.colours.substr(2 * 2, 2), "AB");
  // Entry 13 (common colour 7) for the ASCII column: pair 13, S and T.
  EXPECT_EQ(row.colours.substr(2 * 20, 2), "ST");
}

TEST_F(EepromReport, LongFramesGoOnInAContinuationRow) {
  bus.Start();
  bus.Byte(0xA0);
  bus.Byte(0x00);
  std::string ascii;
  for (int i = 0; i < 20; ++i) {
    bus.Byte(uint8_t('a' + i));
    ascii += char('a' + i);
  }
  bus.Stop();
  const auto lines = Run();
  ASSERT_EQ(lines.size(), 3u);
  const Row first = ParseRow(lines[1]);
  const Row second = ParseRow(lines[2]);
  EXPECT_EQ(first.cells[19], "70");
  EXPECT_EQ(first.cells[20], ascii.substr(0, 16));
  // The 17th data item: START, CC, CS, W, A, WA, A, then 16 bytes and ACKs.
  EXPECT_EQ(second.clock, int64_t(cfg.resultPositions[7 + 2 * 16]));
  EXPECT_EQ(second.cells[0], kBlank);
  EXPECT_EQ(second.cells[4], "71");
  EXPECT_EQ(second.cells[7], "74");
  EXPECT_EQ(second.cells[8], kBlank);
  EXPECT_EQ(second.cells[20], ascii.substr(16));
}

TEST_F(EepromReport, CommandFieldsOfThe24LCS) {
  bus.Start();
  bus.Byte(0xAA);  // control 1010, output enable 1, command select 2
  bus.Byte(0x33);
  bus.Byte(0x41);
  bus.Stop();
  const auto lines = Run(0x1512);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(",ASCII,Information"), std::string::npos);
  const Row row = ParseRow(lines[1]);
  ASSERT_EQ(row.cells.size(), 23u);
  EXPECT_EQ(row.cells[0], "A");
  EXPECT_EQ(row.cells[1], "01") << "a byte-wide value, as every field but control code and chip select";
  EXPECT_EQ(row.cells[2], "Write");
  EXPECT_EQ(row.cells[3], "33");
  EXPECT_EQ(row.cells[4], kBlank) << "Address stays empty";
  EXPECT_EQ(row.cells[5], "41");
  EXPECT_EQ(row.cells[21], "A");
  EXPECT_EQ(row.cells[22], kBlank) << "Information stays empty";
}

TEST_F(EepromReport, SevenBitReadWithHighAndLowAddress) {
  bus.Start();
  bus.Byte(0xA0);
  bus.Byte(0x01);
  bus.Byte(0x23);
  bus.Start();
  bus.Byte(0xA1);
  bus.Byte(0x7E, true);
  bus.Stop();
  const auto lines = Run(0x1904);
  ASSERT_EQ(lines.size(), 3u);
  const Row write = ParseRow(lines[1]);
  EXPECT_EQ(write.cells[0], "50");
  EXPECT_EQ(write.cells[1], "Write");
  EXPECT_EQ(write.cells[2], "01");
  EXPECT_EQ(write.cells[3], "23");
  const Row read = ParseRow(lines[2]);
  EXPECT_EQ(read.cells[1], "Read");
  EXPECT_EQ(read.cells[4], "7E");
  EXPECT_EQ(read.cells[20], "~");
}

TEST_F(EepromReport, NoReportWhenTheHostAsksForNone) {
  bus.Start();
  bus.Byte(0xA0);
  bus.Byte(0x10);
  bus.Stop();
  bus.Finish(40);
  bus.Bind(cfg);
  DefaultSettings(&cfg);
  cfg.flags = 1u << 9;
  cfg.writeOutput = CollectReport;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqI2CEEPROM64.so");
  EXPECT_EQ(Analysis(&cfg), 9);
  EXPECT_TRUE(Report.empty());
}

}  // namespace
