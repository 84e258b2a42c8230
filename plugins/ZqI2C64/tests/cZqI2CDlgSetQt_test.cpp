#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>

#include "ZqFieldColorPicker.h"
#include "ZqI2C64Api.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"
#include "cZqI2CDlgSetQt.h"

namespace {

class I2cDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
  }
  _PLUGINCFG cfg;
};

TEST_F(I2cDialog, OkWritesEverySettingInItsPlace) {
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  ui.spSCL->setValue(4);
  ui.spSDA->setValue(5);
  ui.rb8Bit->setChecked(true);
  ui.cbReportSize->setCurrentIndex(1);
  ui.ckShowNack->setChecked(true);
  ui.sbGlitch->setValue(12);
  ui.cbColor[0]->setCurrentIndex(3);  // Start
  ui.cbEnd->setCurrentIndex(4);       // Cursor C
  ui.gbClkStretching->setChecked(true);
  EXPECT_EQ(ui.leTimeoutChk->text(), "25") << "switching the timing mode on proposes 25 us";
  ui.leTimeoutChk->setText("12.5");
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.channelMap[0].first, 4);
  EXPECT_EQ(cfg.channelMap[0].second, 5);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), 0x40000040u);
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x0B830645u) << "start colour in nibble 4";
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 0xA0000101u) << "glitch 12 stored as 10, 16 columns, filter on";
  EXPECT_EQ(cfg.optionBits, 1 | 2 | 8);
  EXPECT_EQ(cfg.settings[1].second, 12);
  EXPECT_EQ(cfg.settings[2].first, 5);
  EXPECT_EQ(cfg.settings[2].second, 1);

  cZqI2CDlgSetQt again(nullptr, &cfg);
  EXPECT_EQ(again.form().leTimeoutChk->text(), "12.5");
  EXPECT_EQ(again.form().sbGlitch->value(), 12);
  EXPECT_TRUE(again.form().rb8Bit->isChecked());
  EXPECT_EQ(again.form().cbEnd->currentIndex(), 4);
}

TEST_F(I2cDialog, DecimalsOfTheTimeoutSurviveBinaryFractions) {
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  dialog.form().gbClkStretching->setChecked(true);
  dialog.form().leTimeoutChk->setText("12.7");
  QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
  EXPECT_EQ(cfg.settings[1].second, 12);
  EXPECT_EQ(cfg.settings[2].first, 7) << "0.7 is not 0.69999";
}

TEST_F(I2cDialog, CancelLeavesTheRecordAlone) {
  const _PLUGINCFG before = cfg;
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  dialog.form().spSCL->setValue(9);
  dialog.form().ckUnWrap->setChecked(true);
  QTest::mouseClick(dialog.form().m_bnCancel, Qt::LeftButton);
  EXPECT_EQ(cfg.dialogResult, 2);
  cfg.dialogResult = before.dialogResult;
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
}

TEST_F(I2cDialog, UnsetRecordShowsDefaultsAndTenBitStaysHidden) {
  std::memset(&cfg, 0, sizeof cfg);
  cfg.deviceChannelCount = 16;
  cfg.channelMap[0].first = 7;
  {
    cZqI2CDlgSetQt dialog(nullptr, &cfg);
    dialog.show();
    EXPECT_EQ(dialog.form().spSCL->value(), 0);
    EXPECT_EQ(dialog.form().spSDA->value(), 1);
    EXPECT_EQ(dialog.form().cbColor[0]->currentIndex(), 12);
    EXPECT_TRUE(dialog.form().gbGlitch->isChecked());
    EXPECT_TRUE(dialog.form().rb7Bit->isChecked());
    EXPECT_FALSE(dialog.form().cbColor[6]->isVisible());
  }
  DefaultSettings(&cfg);
  cfg.settings[0].first = int32_t(1u << 29);
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  dialog.show();
  EXPECT_TRUE(dialog.form().rb10Bit->isChecked());
  EXPECT_FALSE(dialog.form().rb10Bit->isVisible());
  EXPECT_EQ(dialog.form().spSCL->text(), " CH 0");
}

TEST_F(I2cDialog, WithoutAChannelCountTheChannelsStayWhereTheyAre) {
  cfg.deviceChannelCount = 0;
  cfg.channelMap[0].first = 2;
  cfg.channelMap[0].second = 3;
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
  EXPECT_EQ(cfg.channelMap[0].first, 2);
  EXPECT_EQ(cfg.channelMap[0].second, 3);
}

TEST_F(I2cDialog, ShowsItsPicturesAndButtonIcons) {
  cZqI2CDlgSetQt dialog(nullptr, &cfg);
  for (const char* name : {"picture:bmpParam.png", "picture:bmpColor.png", "picture:bmpRange.png"}) {
    auto* picture = dialog.findChild<QLabel*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
  }
  for (QPushButton* button : {dialog.form().m_bnDefault, dialog.form().m_bnOK, dialog.form().m_bnCancel})
    EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
}

}  // namespace
