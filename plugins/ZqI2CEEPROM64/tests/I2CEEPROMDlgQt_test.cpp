#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <random>

#include "I2CEEPROMDlgQt.h"
#include "ZqFieldColorPicker.h"
#include "ZqI2CEEPROM64Api.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

// Radio buttons and check boxes take clicks on their indicator and text,
// not on the empty width a layout gives them.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

class EepromDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
  }
  _PLUGINCFG cfg;
};

TEST_F(EepromDialog, OpeningAndCancellingWritesOnlyTheAnswer) {
  std::memset(&cfg, 0, sizeof cfg);
  cfg.deviceChannelCount = 32;
  cfg.optionBits = 0x0802;  // 7-bit, never stored
  const _PLUGINCFG before = cfg;
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  EXPECT_TRUE(dialog.form().m_rbCtrlCode->isChecked()) << "settings never stored: control code";
  QTest::mouseClick(dialog.form().m_bnCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(cfg.dialogResult, 2);
  cfg.dialogResult = before.dialogResult;
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
}

TEST_F(EepromDialog, OkWithTheDefaultsStoresThemMarkedAsStored) {
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.optionBits, 0x1502);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), 0u);
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x98543216u);
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 0x0016DCABu);
  EXPECT_EQ(cfg.channelMap[0].first, 0);
  EXPECT_EQ(cfg.channelMap[0].second, 1);
}

TEST_F(EepromDialog, EveryControlReachesItsPlace) {
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  ui.m_spClk->setValue(5);
  ui.m_spData->setValue(6);
  ui.m_cbAddrWidth->setCurrentIndex(4);
  ui.m_ckIgnoreGlitch->setChecked(false);
  ui.colours[0]->setCurrentIndex(15);   // start
  ui.colours[12]->setCurrentIndex(14);  // stop
  ui.m_cbBegin->setCurrentIndex(2);
  ui.m_cbEnd->setCurrentIndex(3);
  Click(ui.m_rb8Bit);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(cfg.optionBits, 0x2000 | 0x1100 | 4);
  EXPECT_EQ(cfg.channelMap[0].first, 5);
  EXPECT_EQ(cfg.channelMap[0].second, 6);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), 0x32u);
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x9854321Fu);
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 0x000EDCABu) << "stop colour in nibble 4, filter off";

  I2CEEPROMDlgQt again(nullptr, &cfg);
  EXPECT_TRUE(again.form().m_rb8Bit->isChecked());
  EXPECT_EQ(again.form().m_cbAddrWidth->currentIndex(), 4);
  EXPECT_EQ(again.form().colours[12]->currentIndex(), 14);
  EXPECT_EQ(again.form().m_cbEnd->currentIndex(), 3);
  EXPECT_FALSE(again.form().m_ckIgnoreGlitch->isChecked());
}

TEST_F(EepromDialog, AddressingDecidesThe24LCSOptionAndTheWidth) {
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  dialog.show();
  ASSERT_TRUE(ui.m_ckTextChk->isEnabled());
  Click(ui.m_ckTextChk);
  EXPECT_TRUE(ui.m_ckTextChk->isChecked());
  EXPECT_FALSE(ui.m_cbAddrWidth->isEnabled()) << "the commands have no word-address width";
  for (QRadioButton* button : {ui.m_rb7Bit, ui.m_rb8Bit}) {
    Click(ui.m_rbCtrlCode);
    ui.m_ckTextChk->setChecked(true);
    Click(button);
    EXPECT_FALSE(ui.m_ckTextChk->isChecked());
    EXPECT_FALSE(ui.m_ckTextChk->isEnabled());
    EXPECT_TRUE(ui.m_cbAddrWidth->isEnabled());
  }
  Click(ui.m_rbCtrlCode);
  EXPECT_TRUE(ui.m_ckTextChk->isEnabled());
  EXPECT_FALSE(ui.m_ckTextChk->isChecked()) << "enabled again, but left unchecked";
  ui.m_cbAddrWidth->setCurrentIndex(6);
  Click(ui.m_ckTextChk);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(cfg.optionBits, 0x1400 | 0x100 | 0x10 | 6) << "the disabled width is still saved";
}

TEST_F(EepromDialog, DefaultPutsTheDefaultsIntoTheControlsOnly) {
  cfg.optionBits = 0x1100 | 0x2000 | 5;
  cfg.channelMap[0].first = 9;
  const _PLUGINCFG before = cfg;
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  QTest::mouseClick(dialog.form().m_bnDefault, Qt::LeftButton);
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
  EXPECT_TRUE(dialog.form().m_rbCtrlCode->isChecked());
  EXPECT_EQ(dialog.form().m_cbAddrWidth->currentIndex(), 2);
  EXPECT_EQ(dialog.form().m_spClk->value(), 0);
  EXPECT_EQ(dialog.form().colours[8]->currentIndex(), 11);
}

TEST_F(EepromDialog, ShowsItsPicturesAndButtonIcons) {
  I2CEEPROMDlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.windowTitle(), "I2C(EEPROM 24 Series) Settings");
  for (const char* name : {"picture:bmpParam.png", "picture:bmpColor.png", "picture:bmpRange.png"}) {
    auto* picture = dialog.findChild<QLabel*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
  }
  for (QPushButton* button : {dialog.form().m_bnDefault, dialog.form().m_bnOK, dialog.form().m_bnCancel})
    EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
}

// Stored words the dialog cannot show (widths above 7, range indices above
// 6, any channel) open and store without reading outside a list.
TEST_F(EepromDialog, RandomStoredWordsOpenAndStore) {
  std::mt19937 random(31);
  for (int round = 0; round < 60; ++round) {
    cfg.optionBits = uint16_t(random());
    cfg.flags = random();
    cfg.deviceChannelCount = int32_t(random() % 300) - 20;
    cfg.channelMap[0].first = int32_t(random());
    cfg.channelMap[0].second = int32_t(random() % 200) - 50;
    for (int k = 0; k < 3; ++k) (&cfg.settings[0].first)[k] = int32_t(random());
    I2CEEPROMDlgQt dialog(nullptr, &cfg);
    QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
    EXPECT_LE(cfg.optionBits & 0xF, 7);
    EXPECT_LE(uint32_t(cfg.settings[0].first), 0x66u);
    EXPECT_GE(cfg.channelMap[0].first, 0);
    EXPECT_LE(cfg.channelMap[0].first, 127);
  }
}

}  // namespace
