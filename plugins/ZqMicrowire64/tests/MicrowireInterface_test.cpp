#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CColorPicker.h"
#include "MicrowireChipSets.h"
#include "ZqMicrowire64Api.h"

namespace {

_PLUGINCFG Defaults() {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.settings[0].first = int32_t(0xFF800000u);  // bits 23-31 stay
  cfg.settings[0].second = int32_t(0xF0000000u);
  EXPECT_EQ(DefaultSettings(&cfg), 1);
  return cfg;
}

TEST(MicrowireInterface, InformationAndDefaults) {
  PluginInfoRecord info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x4000009Cu);
  EXPECT_EQ(info.channelCount, 4);
  EXPECT_EQ(info.decoderId, 64);
  EXPECT_STREQ(info.name, "MICROWIRE");
  ASSERT_NE(info.columnWidthHints, nullptr);
  EXPECT_EQ(info.reserved48[0], 0);
  EXPECT_EQ(GetPluginInfo(nullptr), 0);

  const _PLUGINCFG cfg = Defaults();
  EXPECT_EQ(cfg.channelsInUse, 4);
  EXPECT_EQ(cfg.optionBits, 0x1002);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.channelMap[0].first, 0);
  EXPECT_EQ(cfg.channelMap[0].second, 1);
  EXPECT_EQ(cfg.channelMap[1].first, 2);
  EXPECT_EQ(cfg.channelMap[1].second, 3);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), 0xFF807000u);
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0xF0CA5364u);
}

TEST(MicrowireInterface, ChannelNamesAndColumns) {
  _PLUGINCFG cfg = Defaults();
  cfg.channelMap[1].first = 17;
  const char* const names[4] = {"0 Chip Select", "1 CLK", "17 Data In", "3 Data Out"};
  char text[64];
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(ChannelName(&cfg, i, text, sizeof text), 1);
    EXPECT_STREQ(text, names[i]);
  }
  EXPECT_EQ(ChannelName(&cfg, 4, text, sizeof text), 0) << "only four inputs";

  char columns[1024];
  ASSERT_EQ(GetReportColumnStr(&cfg, columns, sizeof columns), 1);
  EXPECT_STREQ(columns, "Clock,Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII (D0 - D7),Information");
  cfg.settings[0].first |= 5 << 8;  // any non-zero layout: sixteen columns
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns,
               "Clock,Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,"
               "ASCII (D0 - D15),Information");
}

TEST(MicrowireInterface, Labels) {
  struct Case {
    uint32_t code;
    bool brief;
    int chipSet;
    const char* text;
    int colour;  // -1: idle, no colours written
  };
  // Default colours: EWEN 4, WRITE 6, READ 3, EWDS 5, ERASE 10, ERAL 12, WRAL 0.
  const Case cases[] = {
      {0xF0000000, false, 0, "Idle", -1},
      {0xE0000000, false, 0, "Start Bit", 2},
      {0xD0000002, false, 0, "Read", 3},
      {0xD0000002, true, 0, "R", 3},
      {0xC0000001, false, 0, "Write", 6},
      {0xB0000003, true, 0, "E", 10},
      {0xA0000001, false, 0, "Write All", 0},
      {0x90000002, true, 0, "ERAL", 12},
      {0x80000000, false, 0, "Erase / Write Disable", 5},
      {0x70000003, true, 0, "EWEN", 4},
      {0xDF000015, false, 0, "Address: 15", 3},
      {0xDF0000FF, false, 0, "Address: 7F", 3},  // 93xx46A: 7 address bits
      {0xCF000155, true, 8, "A: 155", 6},
      {0xBF000001, false, 0, "Address: 01", 10},
      {0xDE0000A5, false, 0, "Data: A5", 3},
      {0xDE00BEEF, true, 1, "BEEF", 3},
      {0xCE0001A5, false, 0, "Data: A5", 6},
      {0xAF000012, false, 0, "Data: 12", 0},
      {0x6000007F, false, 4, "Dummy: 7F", 15},
      {0x6E000001, false, 2, "Dummy: 1", 15},
      {0x6F000001, false, 0, "Dummy: 1", 14},
      {0x6F000000, true, 0, "0", 15},
      {0x50000000, false, 0, "Unknown", 14},
      {0x50000000, true, 0, "U", 14},
      {0x40000005, false, 0, "Uncomplete Byte: 05", 14},
      {0x12345678, false, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    _PLUGINCFG cfg = Defaults();
    cfg.settings[0].first =
        int32_t((uint32_t(cfg.settings[0].first) & ~(0xFFu << 15)) | uint32_t(c.chipSet) << 15);
    if (c.brief) cfg.flags |= 1u << 10;
    cfg.textColour = 0x111111;
    char text[64] = "";
    const int result = DataConv(&cfg, c.code, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    if (c.colour < 0) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(cfg.textColour, 0x111111u);
      EXPECT_EQ(cfg.coloursGiven, 0u);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colour));
      EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(c.colour));
      EXPECT_EQ(cfg.coloursGiven, 24u);
    }
  }
}

TEST(MicrowireInterface, ChipAndTextTables) {
  const char* const parts[10] = {"46A", "46B", "56A", "56B", "66A", "66B", "76A", "76B", "86A", "86B"};
  ASSERT_EQ(ChipSetCount(), 10);
  for (int k = 0; k < 10; ++k) {
    const MicrowireChipSet& chip = MicrowireChipSets[k];
    EXPECT_EQ(chip.id, k);
    EXPECT_NE(std::string(chip.name).find(std::string("93xx") + parts[k]), std::string::npos);
    EXPECT_EQ(chip.dataBits, k % 2 ? 16 : 8);
    EXPECT_EQ(chip.dontCareBit, (k / 2) % 2 == 1 ? 1 : 0);
  }
  EXPECT_EQ(MicrowireChipSets[10].id, -1);
  EXPECT_EQ(ChipSetParams(12).addressBits, 7) << "past the table: the first chip";
  EXPECT_EQ(LowBitMask(0), 0u);
  EXPECT_EQ(LowBitMask(7), 0x7Fu);
  EXPECT_EQ(LowBitMask(32), 0xFFFFFFFFu);
  EXPECT_EQ(LowBitMask(33), 0u);

  EXPECT_STREQ(MicrowireItemText(0xF0000000), "Idle");
  EXPECT_STREQ(MicrowireItemText(0xE0000000), "SB");
  EXPECT_STREQ(MicrowireItemText(0xD0000002), "OP: Read");
  EXPECT_STREQ(MicrowireItemText(0x70000003), "OP: EWEN");
  EXPECT_STREQ(MicrowireItemText(0xDE0000A5), "OP: ReadDO");
  EXPECT_STREQ(MicrowireItemText(0xAF000000), "OP: WRALDI");
  EXPECT_STREQ(MicrowireItemText(0x50000000), "Unknown");
  EXPECT_STREQ(MicrowireItemText(0x40000003), "Uncomplete");
  EXPECT_EQ(MicrowireItemText(0x12000000), nullptr);
}

}  // namespace
