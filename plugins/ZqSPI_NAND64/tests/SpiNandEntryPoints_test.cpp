#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CColorPicker.h"
#include "SpiNandApi.h"
#include "SpiNandSettings.h"

namespace {

TEST(SpiNandEntryPoints, InfoAndQuickSetup) {
  PluginInfoRecord info;
  std::memset(&info, 0xCC, sizeof info);
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 6);
  EXPECT_EQ(info.decoderId, -1);
  EXPECT_STREQ(info.name, "SPI NAND");
  const int32_t widths[] = {220, 80, 80, 50, 50, 50, 50, 50, 50, 50, 50, 120, 250, 0};
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(info.columnWidthHints[i], widths[i]);
  PluginQuickSetInfo quick{};
  ASSERT_EQ(GetQuickSetInfo(&quick), 1);
  EXPECT_EQ(quick.channelCount, 6);
  EXPECT_EQ(quick.thresholdMv, 1600);
  EXPECT_EQ(quick.sampleRate, 0);
}

TEST(SpiNandEntryPoints, DefaultsOnAZeroedRecord) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.optionBits = 0xFFFF;
  ASSERT_EQ(DefaultSettings(&cfg), 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&cfg);
  EXPECT_EQ(bytes[1692], 0x00);
  EXPECT_EQ(bytes[1693], 0x00);
  EXPECT_EQ(bytes[1694], 0x32);
  EXPECT_EQ(bytes[1695], 0x0F);
  EXPECT_EQ(spinand::ColourWord(&cfg), 0x53210u);
  EXPECT_EQ(spinand::OptionWord(&cfg), 0u);
  EXPECT_EQ(cfg.optionBits, 0);
  for (int line = 0; line < 6; ++line) EXPECT_EQ(spinand::Channel(&cfg, line), line);
  EXPECT_EQ(cfg.dialogResult, 1);
}

TEST(SpiNandEntryPoints, ChannelNamesAndColumnList) {
  _PLUGINCFG cfg{};
  const char* const names[] = {"CS#", "SCK", "SI/SO0", "SO/SO1", "WP/SO2", "Hold#/SO3"};
  char text[32];
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(ChannelName(&cfg, i, text, sizeof text), 1);
    EXPECT_STREQ(text, names[i]);
  }
  std::strcpy(text, "untouched");
  EXPECT_EQ(ChannelName(&cfg, 6, text, sizeof text), 1);
  EXPECT_STREQ(text, "untouched");

  char list[200];
  ASSERT_EQ(GetReportColumnStr(&cfg, list, 10), 1);
  EXPECT_STREQ(list, "clock");
  ASSERT_EQ(GetReportColumnStr(&cfg, list, sizeof list), 1);
  EXPECT_STREQ(list, "clock,Op Code,Address,Dummy,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Memo");
}

// DataConv of an item as the host hands it: {count, kind word, value}.
std::string Label(_PLUGINCFG& cfg, uint32_t word, uint32_t value, PluginBool* result = nullptr) {
  int32_t pair[3] = {2, int32_t(word), int32_t(value)};
  char text[64] = "x";
  const PluginBool r = DataConv(&cfg, uint64_t(uintptr_t(pair)), text, sizeof text);
  if (result) *result = r;
  EXPECT_EQ(cfg.coloursGiven, 24u);
  return text;
}

TEST(SpiNandEntryPoints, LabelTextsAndColours) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  DefaultSettings(&cfg);
  spinand::SetOptionWord(&cfg, 1);  // Winbond W25N01GV
  cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
  const uint32_t row0F = 2u << 8, row1F = 22u << 8;  // rows of 0Fh and 1Fh in its Continuous Read table
  PluginBool result = 0;
  EXPECT_EQ(Label(cfg, 0 | row0F, 0x0F, &result), "(0F)RDSR");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(0));
  EXPECT_EQ(Label(cfg, 1 | row0F, 0xB0), "(B0)SR-2");
  EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(1));
  EXPECT_EQ(Label(cfg, 1 | row0F, 0xA5), "A5") << "A5h names no register";
  EXPECT_EQ(Label(cfg, 3 | row1F, 0x08), "08");
  EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(2)) << "Set Feature data goes to the flash";
  EXPECT_EQ(Label(cfg, 3 | row0F, 0x08), "08");
  EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(3)) << "Get Feature data comes from it";
  EXPECT_EQ(Label(cfg, 5, 0x1234), "12/34");
  EXPECT_EQ(Label(cfg, 4, 0, &result), "Idle");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(15));
}

TEST(SpiNandEntryPoints, LabelsUseTheItemsReadModeNotTheDecodersState) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  DefaultSettings(&cfg);
  spinand::SetOptionWord(&cfg, 2 | 4 << 4);  // MX35UF1GE4AD
  cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
  // Row 24 is 30h only in the Buffer Read table.
  EXPECT_EQ(Label(cfg, 0 | 24u << 8 | 1u << 16, 0x30), "(30)PRC Random");
  EXPECT_EQ(Label(cfg, 0 | 25u << 8, 0x30), "(30)Unknown");
}

TEST(SpiNandEntryPoints, SingleValuesAndBrokenRecordsGiveNoText) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  DefaultSettings(&cfg);
  char text[16] = "x";
  EXPECT_EQ(DataConv(&cfg, 0x0F, text, sizeof text), 1);
  EXPECT_STREQ(text, "");
  cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
  EXPECT_EQ(DataConv(&cfg, 0, text, sizeof text), 1) << "a null list";
  spinand::SetOptionWord(&cfg, 0xF | 0x7F << 4);  // vendor 15, device 127
  EXPECT_EQ(Label(cfg, 0 | 3u << 8, 0x03), "(03)Unknown");
}

}  // namespace
