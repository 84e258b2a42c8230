#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <random>

#include "Wire3DlgQt.h"
#include "Zq3Wire64Api.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

// Radio buttons and check boxes take clicks on their indicator and text,
// not on the empty width a layout gives them.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

class ThreeWireDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
  }
  _PLUGINCFG cfg;
};

TEST_F(ThreeWireDialog, OpeningOnSettingsNeverStoredShowsDefaultsAndWritesNothing) {
  std::memset(&cfg, 0, sizeof cfg);
  cfg.deviceChannelCount = 32;
  cfg.channelMap[0].first = 7;
  const _PLUGINCFG before = cfg;
  Wire3DlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  EXPECT_TRUE(ui.m_rbLED->isChecked());
  EXPECT_TRUE(ui.m_rbLow->isChecked());
  EXPECT_TRUE(ui.m_rbRising->isChecked());
  EXPECT_TRUE(ui.m_ckRD->isChecked());
  EXPECT_EQ(ui.m_spCS->value(), 0);
  EXPECT_EQ(ui.m_spRD->value(), 3);
  EXPECT_EQ(ui.m_cbClrOp->currentIndex(), 5);
  EXPECT_EQ(ui.m_cbClrStart->currentIndex(), 6);
  EXPECT_EQ(ui.m_lbData->text(), "DATA");
  QTest::mouseClick(ui.m_bnCancel, Qt::LeftButton);
  EXPECT_EQ(cfg.dialogResult, 2);
  cfg.dialogResult = before.dialogResult;
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
}

TEST_F(ThreeWireDialog, EepromChipAndOrganisationReachTheirBits) {
  Wire3DlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  dialog.show();
  Click(ui.m_rbEEPROM);
  EXPECT_TRUE(ui.m_rbHigh->isChecked()) << "the EEPROM family's chip select";
  EXPECT_TRUE(ui.m_cbEEPROM->isEnabled());
  EXPECT_FALSE(ui.m_cbLCD->isEnabled());
  ui.m_cbEEPROM->setCurrentIndex(1);
  ui.m_cbMode->setCurrentIndex(1);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), (1u << 10) | (1u << 18));
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x612345u) << "organisation beside the colours";
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 1u | 2u | 8u);
  EXPECT_EQ(cfg.optionBits, 1 | 2);
  EXPECT_EQ(cfg.channelsInUse, 4);
}

TEST_F(ThreeWireDialog, StoredActiveLowEepromSettingsReopenAsStored) {
  cfg.settings[0].first = int32_t(1u << 10);
  cfg.settings[1].first = int32_t(4 | 8);
  Wire3DlgQt dialog(nullptr, &cfg);
  EXPECT_TRUE(dialog.form().m_rbEEPROM->isChecked());
  EXPECT_TRUE(dialog.form().m_rbLow->isChecked());
  QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 4u | 8u) << "OK keeps the stored edge";
}

TEST_F(ThreeWireDialog, RdOffDisablesItsChannelButKeepsIt) {
  cfg.channelMap[1].second = 9;
  Wire3DlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  dialog.show();
  ASSERT_TRUE(ui.m_spRD->isEnabled());
  Click(ui.m_ckRD);
  EXPECT_FALSE(ui.m_spRD->isEnabled());
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(cfg.channelsInUse, 3);
  EXPECT_EQ(cfg.optionBits, 1);
  EXPECT_EQ(cfg.channelMap[1].second, 9);
  EXPECT_EQ(uint32_t(cfg.settings[1].first) & 1u, 0u);
}

TEST_F(ThreeWireDialog, LineNamesFollowTheApplication) {
  Wire3DlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  dialog.show();
  struct Step {
    QRadioButton* button;
    const char* clock;
    const char* rd;
    const char* data;
    bool lcdChips;
  };
  const Step steps[] = {{ui.m_rbEEPROM, "SK", "DO", "DI", false},
                        {ui.m_rbLCD, "WR", "RD", "DATA", true},
                        {ui.m_rbEEPROM, "SK", "DO", "DI", false},
                        {ui.m_rbLED, "WR", "RD", "DATA", false}};
  for (const Step& s : steps) {
    Click(s.button);
    EXPECT_EQ(ui.m_lbWR->text(), s.clock);
    EXPECT_EQ(ui.m_ckRD->text(), s.rd);
    EXPECT_EQ(ui.m_lbData->text(), s.data);
    EXPECT_EQ(ui.m_cbLCD->isEnabled(), s.lcdChips);
    EXPECT_EQ(ui.m_cbClrStart->isEnabled(), s.button == ui.m_rbEEPROM);
  }
}

TEST_F(ThreeWireDialog, DefaultChangesOnlyTheControls) {
  cfg.settings[0].first = int32_t(1u << 9 | 3u << 14);
  cfg.channelMap[0].first = 5;
  const _PLUGINCFG before = cfg;
  Wire3DlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.form().m_cbLCD->currentIndex(), 3);
  QTest::mouseClick(dialog.form().m_bnDefault, Qt::LeftButton);
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
  EXPECT_TRUE(dialog.form().m_rbLED->isChecked());
  EXPECT_EQ(dialog.form().m_spCS->value(), 0);
  EXPECT_EQ(dialog.form().m_cbLCD->currentIndex(), 0);
}

TEST_F(ThreeWireDialog, ShowsItsPicturesAndButtonIcons) {
  Wire3DlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.windowTitle(), "3-Wire(HOLTEK) Settings");
  for (const char* name : {"picture:bmpParam.png", "picture:bmpColor.png", "picture:bmpRange.png"}) {
    auto* picture = dialog.findChild<QLabel*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
  }
  for (QPushButton* button : {dialog.form().m_bnDefault, dialog.form().m_bnOK, dialog.form().m_bnCancel})
    EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
}

// Stored words the dialog cannot show (chip indices beyond its lists, range
// indices above 6, any channel) open and store without reading outside a
// list.
TEST_F(ThreeWireDialog, RandomStoredWordsOpenAndStore) {
  std::mt19937 random(17);
  for (int round = 0; round < 60; ++round) {
    cfg.optionBits = uint16_t(random());
    cfg.flags = random();
    cfg.deviceChannelCount = int32_t(random() % 300) - 20;
    for (int line = 0; line < 4; ++line) (&cfg.channelMap[0].first)[line] = int32_t(random());
    for (int k = 0; k < 3; ++k) (&cfg.settings[0].first)[k] = int32_t(random());
    Wire3DlgQt dialog(nullptr, &cfg);
    QTest::mouseClick(dialog.form().m_bnOK, Qt::LeftButton);
    const uint32_t app = uint32_t(cfg.settings[0].first);
    EXPECT_LE((app >> 14) & 0xF, 6u);
    EXPECT_LE((app >> 18) & 0xF, 1u);
    EXPECT_LE((uint32_t(cfg.settings[0].second) >> 16) & 0xF, 1u);
    for (int line = 0; line < 4; ++line) EXPECT_LE(uint32_t((&cfg.channelMap[0].first)[line]), 127u);
  }
}

}  // namespace
