#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "MicrowireDlgQt.h"
#include "ZqFieldColorPicker.h"
#include "ZqMicrowire64Api.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

class MicrowireDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 16;
  }
  _PLUGINCFG cfg;
};

TEST_F(MicrowireDialog, FirstOpeningShowsTheDefaultsAndCancelWritesOnlyTheResult) {
  cfg.channelMap[0].first = 9;
  const _PLUGINCFG before = cfg;
  MicrowireDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  EXPECT_EQ(dialog.windowTitle(), "Microwire Settings");
  EXPECT_EQ(ui.m_spCS->value(), 0);
  EXPECT_EQ(ui.m_spDO->value(), 3);
  EXPECT_EQ(ui.m_spCS->maximum(), 15) << "16 device channels";
  EXPECT_EQ(ui.m_cbChipSet->currentText(), "Microchip -- 93xx46A or 93xx46C, 8 Bits");
  EXPECT_EQ(ui.m_cbChipSet->count(), 10);
  EXPECT_TRUE(ui.m_rbCSHigh->isChecked());
  EXPECT_TRUE(ui.m_rbDIRising->isChecked());
  EXPECT_TRUE(ui.m_rbDORising->isChecked());
  EXPECT_EQ(ui.m_cbRptFrmt->currentText(), "8 Columns");
  EXPECT_EQ(ui.colours[0]->currentIndex(), 4);
  EXPECT_EQ(ui.colours[6]->currentIndex(), 0);
  Click(ui.m_bnCancel);
  EXPECT_EQ(cfg.dialogResult, 2);
  cfg.dialogResult = before.dialogResult;
  EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
}

TEST_F(MicrowireDialog, OkStoresTheCurrentLayout) {
  DefaultSettings(&cfg);
  cfg.optionBits = 0x1002 | 0x0F0;  // bits OK does not keep
  cfg.settings[0].first |= int32_t(0xFF800000u);
  cfg.settings[0].second |= int32_t(0xF0000000u);
  cfg.settings[1].first = 77;
  MicrowireDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  ui.m_cbChipSet->setCurrentIndex(5);  // 93xx66B
  // Picking a chip set sets its usual levels and edges.
  EXPECT_TRUE(ui.m_rbCSHigh->isChecked());
  EXPECT_TRUE(ui.m_rbDOFalling->isChecked());
  Click(ui.m_rbCSLow);
  Click(ui.m_rbDIFalling);
  ui.m_spDI->setValue(12);
  ui.m_cbRptFrmt->setCurrentIndex(1);
  ui.m_cbBegin->setCurrentIndex(2);
  ui.m_cbEnd->setCurrentIndex(3);
  ui.colours[2]->setCurrentIndex(9);
  Click(ui.m_bnOK);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.optionBits, 0x1002);
  EXPECT_EQ(cfg.channelMap[1].first, 12);
  EXPECT_EQ(uint32_t(cfg.settings[0].first), (5u << 15) | (1u << 8) | 0x32u)
      << std::hex << cfg.settings[0].first;
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x0CA5964u);
  EXPECT_EQ(cfg.settings[1].first, 0);
}

TEST_F(MicrowireDialog, OlderLayoutsAndDefaultButton) {
  DefaultSettings(&cfg);
  // Layout 0: chip set 3 in bits 12-15, chip select low and DO rising in
  // the flags.
  cfg.optionBits = 0x1000 | (1u << 4) | (1u << 9);
  cfg.settings[0].first = int32_t(3u << 12);
  {
    MicrowireDlgQt dialog(nullptr, &cfg);
    const auto& ui = dialog.form();
    EXPECT_EQ(ui.m_cbChipSet->currentData().toInt(), 3);
    EXPECT_TRUE(ui.m_rbCSLow->isChecked());
    EXPECT_TRUE(ui.m_rbDIRising->isChecked());
    EXPECT_TRUE(ui.m_rbDORising->isChecked());
    Click(ui.m_bnOK);
    EXPECT_EQ(cfg.optionBits, 0x1002);
    EXPECT_EQ(uint32_t(cfg.settings[0].first), (3u << 15) | (1u << 13) | (1u << 14));
  }
  // Layout 1: family 4 (93xx86), organisation B.
  cfg.optionBits = 0x1001;
  cfg.settings[0].first = int32_t((4u << 18) | (1u << 15) | (1u << 12));
  {
    MicrowireDlgQt dialog(nullptr, &cfg);
    const auto& ui = dialog.form();
    EXPECT_EQ(ui.m_cbChipSet->currentData().toInt(), 9);
    EXPECT_TRUE(ui.m_rbCSHigh->isChecked());
    EXPECT_TRUE(ui.m_rbDIFalling->isChecked());
    Click(ui.m_bnDefault);
    EXPECT_EQ(ui.m_cbChipSet->currentData().toInt(), 0);
    EXPECT_TRUE(ui.m_rbDORising->isChecked());
    EXPECT_TRUE(ui.m_rbDIRising->isChecked());
    // Escape closes without OK: the result stays as the host set it.
    cfg.dialogResult = 0;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(cfg.dialogResult, 0);
  }
}

}  // namespace
