#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CColorPicker.h"
#include "PsramTestDecode.h"

namespace {

std::string& Collected() {
  static std::string text;
  return text;
}

int32_t CollectReport(const void* data, int32_t length) {
  if (data && length > 0) Collected().append(static_cast<const char*>(data), size_t(length));
  return 0;
}

struct Row {
  int64_t time = 0;
  std::vector<std::string> cells;  // Command, Address, Latency, D0..D15, ASCII
};

std::vector<Row> ParseRows(const std::string& text, std::string* header) {
  std::vector<Row> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    if (line.rfind("||", 0) == 0 && header) *header = line.substr(line.find("||", 2) + 2);
    if (line.rfind("|@01", 0) != 0) continue;
    Row row;
    size_t i = line.find("|@", 2) + 2;
    row.time = std::stoll(line.substr(i, line.find(',', i) - i));
    i = line.find(',', i) + 1;
    while (i < line.size() && line[i] == '"') {
      std::string cell;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') ++i;
        cell += line[i];
      }
      i += 2;
      row.cells.push_back(cell == " " ? "" : cell);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<Row> Report(PsramTestBus& bus, std::string* header = nullptr) {
  _PLUGINCFG cfg;
  BindPsram(bus, cfg);
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "PsramReport");
  cfg.writeOutput = CollectReport;
  Collected().clear();
  Analysis(&cfg);
  return ParseRows(Collected(), header);
}

TEST(PsramReport, LongWriteContinuesOnASecondRowWithItsOwnTime) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.Begin();
  bus.Clock(0x80);
  for (uint32_t b : {0x00u, 0x01u, 0x02u, 0x03u}) bus.Clock(b);
  for (int i = 0; i < 3; ++i) bus.Clock(0);
  const std::string text = "Hello, PSRAM world!\x7F";
  std::vector<int64_t> times;
  for (char c : text) {
    times.push_back(bus.Now() + 4);
    bus.Clock(uint8_t(c));
  }
  bus.End();
  const auto rows = Report(bus);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[0], "Sync Write(80)");
  EXPECT_EQ(rows[0].cells[1], "00010203");
  EXPECT_EQ(rows[0].cells[2], "x03") << "the last latency count";
  EXPECT_EQ(rows[0].cells[3], "48");
  EXPECT_EQ(rows[0].cells[18], "72");
  EXPECT_EQ(rows[0].cells[19], "Hello, PSRAM wor");
  EXPECT_EQ(rows[0].time, times[0]) << "a row with data is timed at its first word";
  EXPECT_EQ(rows[1].cells[0], "");
  EXPECT_EQ(rows[1].cells[3], "6C");
  EXPECT_EQ(rows[1].cells[6], "7F");
  EXPECT_EQ(rows[1].cells[7], "");
  EXPECT_EQ(rows[1].cells[19], "ld!.") << "0x7F is not printable";
  EXPECT_EQ(rows[1].time, times[16]);
}

TEST(PsramReport, GlobalResetIsARowWithItsCommandOnly) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.Begin();
  bus.Clock(0xFF);
  bus.End();
  const auto rows = Report(bus);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[0], "Global Reset(FF)");
  for (size_t k = 1; k < rows[0].cells.size(); ++k) EXPECT_EQ(rows[0].cells[k], "") << k;
}

TEST(PsramReport, QuietCaptureWritesTheHeaderOnly) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.Wait(50);
  std::string header;
  const auto rows = Report(bus, &header);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(header.rfind("Clock,Command,Address,Latency,D0,", 0), 0u) << header;
}

TEST(PsramEntryPoints, InfoNamesColumnsAndQuickSetup) {
  PluginInfoRecord info;
  EXPECT_EQ(GetPluginInfo(nullptr), 0);
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 20);
  EXPECT_EQ(info.decoderId, 20);
  EXPECT_STREQ(info.name, "Serial PSRAM");
  char text[kPluginReportColumnBufferSize];
  _PLUGINCFG cfg{};
  ASSERT_EQ(GetReportColumnStr(&cfg, text, sizeof text), 1);
  EXPECT_STREQ(text,
               "Clock,Command,Address,Latency,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII");
  PluginQuickSetInfo quick{};
  ASSERT_EQ(GetQuickSetInfo(&quick), 1);
  EXPECT_EQ(quick.channelCount, 10);
  EXPECT_EQ(quick.thresholdMv, 1600);
  EXPECT_EQ(quick.sampleRate, 2000000000);
  char name[32];
  ASSERT_EQ(GetDisplayName(name), 1);
  EXPECT_STREQ(name, "Serial PSRAM");
}

TEST(PsramEntryPoints, DefaultsAndChannelNames) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0xFF, sizeof cfg);
  DefaultSettings(&cfg);
  EXPECT_EQ(cfg.channelsInUse, 11);
  EXPECT_EQ(cfg.optionBits, 1);
  EXPECT_EQ(psram::RangeWord(&cfg), 0u);
  EXPECT_EQ(psram::BusWord(&cfg), 0u);
  EXPECT_EQ(psram::ColourWord(&cfg), 0x452u);
  EXPECT_EQ(cfg.dialogResult, 1);
  char text[32];
  ChannelName(&cfg, 0, text, sizeof text);
  EXPECT_STREQ(text, "0 CS");
  ChannelName(&cfg, 5, text, sizeof text);
  EXPECT_STREQ(text, "5 D2");
  psram::SetChannel(&cfg, 19, 25);
  ChannelName(&cfg, 19, text, sizeof text);
  EXPECT_STREQ(text, "25 DQS2");
}

TEST(PsramEntryPoints, LabelTextsAndColours) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  DefaultSettings(&cfg);
  cfg.displayFormat = 1;  // labels stay hexadecimal
  struct Case {
    uint32_t word;
    const char* text;
    int colour;  // -1: none given
    PluginBool result;
  };
  for (const Case& c :
       {Case{0xE00000A0, "Linear Burst Write(A0)", 2, 1}, Case{0xE0000011, "Reserved(11)", 2, 1},
        Case{0xE00000FF, "Global Reset(FF)", 2, 1}, Case{0xB0000012, "12", 5, 1},
        Case{0x70000004, "04", 5, 1}, Case{0x20000003, "Latency-03", 7, 1}, Case{0x9000007F, "7F", 4, 1},
        Case{0x8000BEEF, "BEEF", 4, 1}, Case{0x10000000, "", -1, 0}, Case{0xF0000000, "Idle", -1, 0},
        Case{0x30000001, "Idle", -1, 0}}) {
    char text[64] = "x";
    cfg.coloursGiven = 99;
    EXPECT_EQ(DataConv(&cfg, c.word, text, sizeof text), c.result) << std::hex << c.word;
    EXPECT_STREQ(text, c.text);
    if (c.colour >= 0) {
      EXPECT_EQ(cfg.coloursGiven, 24u);
      EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colour)) << std::hex << c.word;
      EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(c.colour));
    } else {
      EXPECT_EQ(cfg.coloursGiven, 0u);
    }
  }
}

}  // namespace
