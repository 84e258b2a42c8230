#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "PluginConfig.h"
#include "SafeSPIDlgQt.h"
#include "ZqFieldColorPicker.h"
#include "ZqSafeSPI64Api.h"
#include "ZqSpinBox.h"
#include "cOpenDecFunc.h"

namespace {

TEST(SafeSpiInterface, InformationDefaultsNamesAndColumns) {
  PluginInfoRecord info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(GetPluginInfo(&info), 4);
  const int32_t* widths = info.columnWidthHints;
  EXPECT_EQ(GetPluginInfo(&info), 4);
  EXPECT_EQ(info.columnWidthHints, widths) << "one table, one decoder";
  EXPECT_NE(widths, nullptr);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 4);
  EXPECT_EQ(info.decoderId, -1);
  EXPECT_STREQ(info.name, "SafeSPI");
  char name[32];
  EXPECT_EQ(GetDisplayName(name), 1);
  EXPECT_STREQ(name, "SafeSPI");

  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.settings[0].first = int32_t(0xAB000000u);
  EXPECT_EQ(DefaultSettings(&cfg), 1);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), 0xAB000000u | (1u << 11) | (1u << 18) | (1u << 22) | (1u << 23));
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(uint32_t(cfg.settings[0].second) & 0xFFFFF, 0x54310u);
  EXPECT_EQ(cfg.channelMap[1].second, 3);

  char text[64];
  ChannelName(&cfg, 2, text, sizeof text);
  EXPECT_STREQ(text, "MOSI");
  cfg.channelMap[2].second = 17;
  ChannelName(&cfg, 5, text, sizeof text);
  EXPECT_STREQ(text, "17");
  ChannelName(&cfg, 100000, text, sizeof text);
  EXPECT_STREQ(text, "") << "past the channel table";

  struct Case {
    uint32_t bits;
    const char* columns;
  };
  const Case cases[] = {
      {(1u << 21) | (1u << 22),
       "Clock,Frame,Dir,Addr(h),RW,D,Status,Flags,Data(h),CRC(h),Pairs(h),Error,Information"},
      {1u << 21, "Clock,Frame,SA(h),D,Status,Flags,DATAO(h),CRC(h),Answers(h),Error,Information"},
      {0, "Clock,Frame,TA(h),RW,CAP,FrTyp,DATAI(h),CRC(h),Answer(h),Error,Information"},
  };
  for (const Case& c : cases) {
    cfg.settings[0].first = int32_t(c.bits);
    char columns[1024];
    ASSERT_EQ(GetReportColumnStr(&cfg, columns, sizeof columns), 1);
    EXPECT_STREQ(columns, c.columns);
  }
}

class SafeSpiDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&host, 0, sizeof host);
    host.deviceChannelCount = 16;
    PluginCfgFromHost(&context, &record, &host);
  }
  _PLUGINCFG host;
  cOpenDecFunc context;
  PluginConfig record;
};

TEST_F(SafeSpiDialog, FortyEightBitsStoreModeZero) {
  SafeSPIDlgQt dialog(&record);
  const auto& ui = dialog.form();
  EXPECT_EQ(dialog.windowTitle(), "SafeSPI Settings");
  EXPECT_EQ(ui.cbFrameMode->currentIndex(), 2) << "defaults: Mode Auto";
  EXPECT_TRUE(ui.ckBothDir->isChecked());
  ui.cbFrameLen->setCurrentIndex(2);
  EXPECT_FALSE(ui.cbFrameMode->isEnabled());
  EXPECT_TRUE(ui.cbFrameFmt->isEnabled());
  ui.channels[2]->setValue(9);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  const uint32_t word = uint32_t(record.settings[0].first);
  EXPECT_EQ((word >> 8) & 3, 2u);
  EXPECT_EQ((word >> 10) & 3, 0u) << "Mode 0 whatever the box shows";
  EXPECT_EQ(record.channelMap[1].first, 9);
  EXPECT_EQ(record.optionBits, 1);
  PluginCfgToHost(&context, &record, &host);
  EXPECT_EQ(host.dialogResult, 1);
}

TEST_F(SafeSpiDialog, InFrameDisablesTheFrameFormatAndStoredThreesReadAsZero) {
  record.optionBits = 1;
  record.settings[0].first = int32_t((3u << 8) | (3u << 10));
  SafeSPIDlgQt dialog(&record);
  const auto& ui = dialog.form();
  EXPECT_EQ(ui.cbFrameLen->currentIndex(), 0);
  EXPECT_EQ(ui.cbFrameMode->currentIndex(), 0);
  ui.cbFrameLen->setCurrentIndex(1);
  ui.cbFrameMode->setCurrentIndex(1);
  EXPECT_FALSE(ui.cbFrameFmt->isEnabled());
}

TEST_F(SafeSpiDialog, EveryCloseButOkIsCancel) {
  struct Case {
    const char* name;
    bool stored;
    int how;  // 0 Cancel, 1 Escape, 2 close, 3 Default then Cancel
  };
  const Case cases[] = {{"first time, Escape", false, 1},
                        {"first time, window closed", false, 2},
                        {"first time, Cancel", false, 0},
                        {"stored, Default then Cancel", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.stored) {
      record.optionBits = 1;
      record.settings[0].first = int32_t(1u << 21);
    }
    {
      SafeSPIDlgQt dialog(&record);
      dialog.show();
      if (c.how == 0) QTest::mouseClick(dialog.form().m_bnCancel, Qt::LeftButton);
      if (c.how == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
      if (c.how == 2) dialog.close();
      if (c.how == 3) {
        QTest::mouseClick(dialog.form().m_bnDefault, Qt::LeftButton);
        QTest::mouseClick(dialog.form().m_bnCancel, Qt::LeftButton);
      }
    }
    PluginCfgToHost(&context, &record, &host);
    EXPECT_EQ(host.dialogResult, 2);
    if (!c.stored || c.how == 3) {
      EXPECT_EQ(uint32_t(record.settings[0].first) & 0xFFFFFF,
                (1u << 11) | (1u << 18) | (1u << 22) | (1u << 23))
          << "the defaults stay";
    }
  }
}

}  // namespace
