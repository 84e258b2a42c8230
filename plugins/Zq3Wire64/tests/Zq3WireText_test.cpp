#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CColorPicker.h"
#include "HoltekCommandTables.h"
#include "ThreeWireTestBus.h"
#include "Zq3Wire64Api.h"

namespace {

using Bus = ThreeWireTestBus;

TEST(HoltekNames, TheLastMatchingRowOfTheChipsTableNamesACommand) {
  struct Case {
    uint32_t code;
    bool lcd;
    uint32_t chip;
    const char* name;
  };
  const Case cases[] = {
      {0x003, false, 0, "(SYS EN)"},
      {0x02F, false, 0, "(MASTER MODE)"},
      {0x15F, false, 0, "(PWM 16/16 duty)"},
      {0x145, false, 0, "(PWM 3/16 duty)"},
      {0x1FF, false, 0, ""},
      {0x030, true, 2, "(RC 32K)"},
      {0x030, true, 3, "(RC 32K)"},
      {0x030, true, 1, "(RC 256K)"},
      {0x030, true, 0, ""},
      {0x01D, true, 1, "(CLR WDT)"},
      {0x040, true, 6, ""},
      {0x040, true, 0, "(LCD 1/2 bias and 2 Commons Option)"},
      {0x01E, true, 6, "(CLR WDT)"},
      {0x1C6, true, 5, "(NORMAL)"},
      {0x006, false, 1, "(LED ON)"},
      {0x006, true, 7, ""},
      {0x006, true, 15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(holtek::CommandName(c.code, c.lcd, c.chip), c.name);
  }
  // HT 1622x and HT 1623 to HT 1626 share one table.
  for (uint32_t code = 0; code < 0x200; ++code)
    for (uint32_t chip = 3; chip <= 5; ++chip)
      ASSERT_STREQ(holtek::CommandName(code, true, chip), holtek::CommandName(code, true, 2)) << code;
  EXPECT_EQ(holtek::RowCount(false, 0), 30);
  const int rows[7] = {31, 35, 27, 27, 27, 27, 25};
  for (uint32_t chip = 0; chip < 7; ++chip) EXPECT_EQ(holtek::RowCount(true, chip), rows[chip]) << chip;
}

TEST(ThreeWireTexts, LabelsOfTheItemWords) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  constexpr uint32_t kLed = 1u << 8, kLcd = 1u << 9, kEeprom = 1u << 10;
  struct Case {
    uint32_t word;
    uint32_t app;
    uint32_t flags;
    const char* text;
    int colour;  // common colour index
    int result;
  };
  // Default colours: OPERATION 5, ADDRESS 4, COMMAND 3, DATA 2, START 6.
  const Case cases[] = {
      {0x00100000u, kLed, 0, "IDLE", 15, 0},
      {0x00020000u, kLed, 0, "UNKNOWN", 15, 1},
      {0x00020000u, kEeprom, 1u << 10, "UNKN", 15, 1},
      {0x01400005u, kLed, 0, "OPER.(WRITE): 5", 5, 1},
      {0x01400005u, kLed, 1u << 10, "WR: 5", 5, 1},
      {0x01800005u, kLcd, 0, "OPER.(READ-MODIFY-WRITE): 5", 5, 1},
      {0x01010004u, kLed, 1u << 10, "CMD: 4", 5, 1},
      {0x02000005u, kLed, 0, "ADDR: 05", 4, 1},
      {0x04000005u, kLed, 0, "CMD.: 005(LED OFF)", 3, 1},
      {0x04000005u, kLcd | 1u << 14, 1u << 10, "CMD.: 005(LCD OFF)", 3, 1},
      {0x04000006u, kLcd | 9u << 14, 0, "CMD.: 006", 3, 1},
      {0x08000009u, kLed, 0, "DATA: 9", 2, 1},
      {0x08040009u, kLed, 1u << 10, "D: 9", 2, 1},
      {0x00080001u, kEeprom, 0, "START", 6, 1},
      {0x01200002u, kEeprom, 0, "OPER.(READ): 2", 5, 1},
      {0x01010003u, kEeprom, 1u << 10, "ERS: 3", 5, 1},
      {0x00800008u, kEeprom, 0, "WRAL", 5, 1},
      {0x02000005u, kEeprom, 0, "ADDR: 05", 4, 1},
      {0x020001F0u, kEeprom | 1u << 18, 0, "ADDR: 1F0", 4, 1},
      {0x08000041u, kEeprom, 0, "DATA: 41", 2, 1},
      {0x0800BEEFu, kEeprom, 1u << 10, "D: EF", 2, 1},
      {0x00000001u, kLed, 0, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cfg.settings[0].first = int32_t(c.app);
    cfg.flags = c.flags;
    cfg.coloursGiven = 0;
    char text[128] = {};
    EXPECT_EQ(DataConv(&cfg, c.word, text, sizeof text), c.result);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(c.colour));
    EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colour));
    EXPECT_EQ(cfg.coloursGiven, 24u);
  }
  cfg.settings[0].first = int32_t(kEeprom);
  cfg.settings[0].second = 0x612345;  // x16
  char text[128];
  DataConv(&cfg, 0x0800BEEFu, text, sizeof text);
  EXPECT_STREQ(text, "DATA: BEEF");
}

TEST(ThreeWireTexts, ColumnsChannelsAndInfo) {
  PluginInfoRecord info;
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_STREQ(info.name, "3-Wire");
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 4);
  EXPECT_EQ(info.decoderId, 64);
  EXPECT_EQ(GetPluginInfo(nullptr), 0);

  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  EXPECT_EQ(cfg.channelsInUse, 4);
  EXPECT_EQ(cfg.optionBits, 1);
  EXPECT_EQ(cfg.settings[0].first, 256);
  EXPECT_EQ(cfg.settings[0].second, 0x602345);
  EXPECT_EQ(cfg.settings[1].first, 13);
  EXPECT_EQ(cfg.dialogResult, 1);
  char columns[128];
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns, "Clock,Operation,Command,Address,Data");
  cfg.settings[0].first = 1 << 10;
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns, "Clock,Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D1)");
  cfg.settings[0].second = 0x612345;
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns, "Clock,Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7,");

  char text[32];
  cfg.channelMap[0].second = 1;
  EXPECT_EQ(ChannelName(&cfg, 1, text, sizeof text), 1);
  EXPECT_STREQ(text, "1 SK");
  cfg.settings[0].first = 1 << 8;
  cfg.channelMap[1].first = 6;
  ChannelName(&cfg, 2, text, sizeof text);
  EXPECT_STREQ(text, "6 DATA");
  EXPECT_EQ(ChannelName(&cfg, 4, text, sizeof text), 0);
}

std::string Report;
int32_t CollectReport(const void* data, int32_t length) {
  if (data) Report.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

// Rows of the report without their colour codes: the clock and the cells.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    const std::string line = text.substr(from, at - from);
    rows.push_back(line.rfind("|@", 0) == 0 ? line.substr(line.find("|@", 2) + 2) : line);
  }
  return rows;
}

class ThreeWireReport : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    GetPluginInfo(&info);
    Report.clear();
  }
  std::vector<std::string> Run(Bus& bus, uint32_t app, uint32_t latch, uint32_t colours = 0x602345) {
    bus.Finish(20);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.settings[0].first = int32_t(app);
    cfg.settings[0].second = int32_t(colours);
    cfg.settings[1].first = int32_t(latch);
    cfg.writeOutput = CollectReport;
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_Zq3Wire64.so");
    count = Analysis(&cfg);
    return Rows(Report);
  }
  long long T(int i) const { return (long long)cfg.resultPositions[i]; }
  std::string At(int i) const { return std::to_string(T(i)); }
  _PLUGINCFG cfg;
  int count = 0;
};

TEST_F(ThreeWireReport, LcdWriteAndCommandRows) {
  Bus bus;
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  bus.Field(5, 7);
  bus.Nibble(1);
  bus.Nibble(2);
  bus.Release();
  bus.Select();
  bus.Field(4, 3);
  bus.Field(2, 9);
  bus.Field(6, 9);
  bus.Release();
  const auto rows = Run(bus, 1u << 9 | 1u << 14, 0x0C);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0].find("||Clock,Operation,Command,Address,Data"), std::string::npos);
  EXPECT_EQ(rows[1], At(1) + ",\"5(WRITE)\",\" \",\"05\",\"1\"");
  EXPECT_EQ(rows[2], At(4) + ",\" \",\" \",\"06\",\"2\"");
  EXPECT_EQ(rows[3], At(6) + ",\"4(COMMAND)\",\"002(SYS EN)\",\" \",\" \"");
  EXPECT_EQ(rows[4], At(8) + ",\" \",\"006(LCD ON)\",\" \",\" \"");
}

TEST_F(ThreeWireReport, ReadModifyWriteRowsAlternateReadAndWrittenNibbles) {
  Bus bus;
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  bus.Field(0x10, 7);
  bus.RdNibble(3);
  bus.Nibble(4);
  bus.RdNibble(7);
  bus.Nibble(8);
  bus.Release();
  const auto rows = Run(bus, 1u << 8, 0x0D);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], At(1) + ",\"5(READ-MODIFY-WRITE)\",\" \",\"10\",\"3\"");
  EXPECT_EQ(rows[2], At(4) + ",\" \",\" \",\"10\",\"4\"");
  EXPECT_EQ(rows[3], At(5) + ",\" \",\" \",\"11\",\"7\"");
  EXPECT_EQ(rows[4], At(6) + ",\" \",\" \",\"11\",\"8\"");
}

TEST_F(ThreeWireReport, EepromRowsPerFrameWithAsciiAndContinuation) {
  Bus bus(5, false);
  bus.Wait(20);
  bus.Select();
  bus.Field(6, 3);
  bus.Field(5, 7);
  bus.OutWord(0x41, 8);
  bus.OutWord(0x42, 8);
  bus.Release();
  bus.Select();
  bus.Field(4, 3);
  bus.Field(0x60, 7);
  bus.Release();
  bus.Select();
  bus.Field(6, 3);
  bus.Field(0x20, 7);
  for (int k = 0; k < 10; ++k) bus.OutWord(uint32_t('a' + k), 8);
  bus.Release();
  const auto rows = Run(bus, 1u << 10, 0x0A);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0].find("||Clock,Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7)"),
            std::string::npos);
  const std::string blank = ",\" \"";
  EXPECT_EQ(rows[1], At(1) + ",\"2(READ)\",\"05\",\"41\",\"42\"" + blank + blank + blank + blank + blank +
                         blank + ",\"AB\"");
  EXPECT_EQ(rows[2], At(7) + ",\"EWEN\"" + blank + blank + blank + blank + blank + blank + blank + blank +
                         blank + blank);
  EXPECT_EQ(rows[3].substr(rows[3].size() - 11), ",\"abcdefgh\"");
  // The ninth word starts a continuation row at its own time.
  EXPECT_EQ(rows[4], At(21) + blank + blank + ",\"69\",\"6A\"" + blank + blank + blank + blank + blank +
                         blank + ",\"ij\"");
}

TEST_F(ThreeWireReport, WordOrganisationHasNoAsciiColumn) {
  Bus bus(5, false);
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  bus.Field(0x3F, 6);
  bus.Field(0x4142, 16);
  bus.Release();
  const auto rows = Run(bus, 1u << 10, 0x0A, 0x612345);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(rows[0].size() - 6), ",D6,D7") << "no ASCII column";
  EXPECT_EQ(rows[1].substr(0, rows[1].find(",\" \"")), At(1) + ",\"1(WRITE)\",\"3F\",\"4142\"");
  const int32_t* widths = nullptr;
  PluginInfoRecord info;
  GetPluginInfo(&info);
  widths = info.columnWidthHints;
  const std::vector<int32_t> expected = {120, 80, 80, 80, 80, 80, 80, 80, 80, 80, 0};
  EXPECT_EQ(std::vector<int32_t>(widths, widths + expected.size()), expected);
}

}  // namespace
