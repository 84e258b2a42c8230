#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cstring>

#include "SPI_NANDDlgQt.h"
#include "SpiNandApi.h"
#include "SpiNandSettings.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

using namespace spinand;

class SpiNandDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
  }
  // A record the dialog stored before: Winbond W25N02KV, Buffer Read,
  // channels 10..15, times 77 and 9 ns.
  void StoreSettings() {
    for (int i = 0; i < 6; ++i) SetChannel(&cfg, i, 10 + i);
    SetOptionWord(&cfg, 1 | 3 << 4 | kReadModeBit | kHoldBit | kNoCollapseBit);
    SetTimingWord(&cfg, 0x2 | 0x3 << 4 | 77u << 16 | 9u << 24);
    SetColourWord(&cfg, 0x9ABCD);
    cfg.optionBits = kOptValid;
  }
  void SelectDevice(SPI_NANDDlgQt& dialog, const char* vendor, const char* device) {
    const auto& ui = dialog.form();
    ui.m_cbVendor->setCurrentText(vendor);
    const auto found = ui.m_lw_IC_LIST->findItems(device, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << device;
    ui.m_lw_IC_LIST->setCurrentItem(found.front());
  }
  _PLUGINCFG cfg;
};

TEST_F(SpiNandDialog, UnstoredSettingsOpenOnTheDialogDefaultsAndOpeningWritesNothing) {
  SetOptionWord(&cfg, 0x3 | kHoldBit);
  SetChannel(&cfg, 0, 20);
  cfg.optionBits = 0;
  _PLUGINCFG before;
  std::memcpy(&before, &cfg, sizeof cfg);
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(std::memcmp(&before, &cfg, sizeof cfg), 0);
  const auto& ui = dialog.form();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ui.channels[i]->value(), i);
  EXPECT_EQ(ui.m_cbVendor->currentText(), "Micron");
  EXPECT_EQ(ui.m_lw_IC_LIST->currentItem()->text(), "MT29FXG01AAADD");
  EXPECT_EQ(ui.m_sl_tSHSL->value(), 100) << "the Micron part's deselect time replaces 50";
  EXPECT_EQ(ui.m_sl_tCLQV->value(), 15);
  EXPECT_EQ(ui.m_lb_tSHSL_Unit->text(), "100 ns");
  EXPECT_FALSE(ui.m_ckHold->isChecked());
  EXPECT_TRUE(ui.m_ckShowPhyAddr->isChecked());
  EXPECT_TRUE(ui.m_ckNoReduceData->isChecked());
  EXPECT_FALSE(ui.m_cbReadMode->isEnabled());
  EXPECT_EQ(ui.colours[4]->currentIndex(), 5);
  EXPECT_EQ(ui.m_cbVendor->count(), 10) << "Puya is decoded but not offered";
}

TEST_F(SpiNandDialog, StoredSettingsReloadAndTheStoredTimesWin) {
  StoreSettings();
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ui.channels[i]->value(), 10 + i);
  EXPECT_EQ(ui.m_lw_IC_LIST->currentItem()->text(), "W25N02KV");
  EXPECT_TRUE(ui.m_cbReadMode->isEnabled());
  EXPECT_EQ(ui.m_cbReadMode->currentIndex(), 1);
  EXPECT_EQ(ui.m_sl_tSHSL->value(), 77);
  EXPECT_EQ(ui.m_sl_tCLQV->value(), 9);
  EXPECT_TRUE(ui.m_ckHold->isChecked());
  EXPECT_FALSE(ui.m_ckNoReduceData->isChecked());
  EXPECT_EQ(ui.m_cbBegin->currentIndex(), 2);
  EXPECT_EQ(ui.m_cbEnd->currentIndex(), 3);
  EXPECT_EQ(ui.colours[0]->currentIndex(), 0xD);
  EXPECT_EQ(ui.colours[4]->currentIndex(), 0x9);
}

TEST_F(SpiNandDialog, OutOfRangeVendorOrDeviceReopensOnTheDefaults) {
  for (uint32_t option : {0xBu, 10u, 1u | 9u << 4}) {
    StoreSettings();
    SetOptionWord(&cfg, option);
    SPI_NANDDlgQt dialog(nullptr, &cfg);
    EXPECT_EQ(dialog.form().m_cbVendor->currentIndex(), 0) << option;
    EXPECT_EQ(dialog.form().channels[0]->value(), 0) << option;
  }
}

TEST_F(SpiNandDialog, DeviceChoiceDrivesTheReadModeAndTheTimes) {
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  SelectDevice(dialog, "Macronix", "MX35UF1GE4AD");
  EXPECT_TRUE(ui.m_cbReadMode->isEnabled());
  ui.m_cbReadMode->setCurrentIndex(1);
  EXPECT_EQ(ui.m_sl_tSHSL->value(), 30);
  EXPECT_EQ(ui.m_sl_tCLQV->value(), 7);
  SelectDevice(dialog, "Macronix", "MX35LF1G24AD");
  EXPECT_FALSE(ui.m_cbReadMode->isEnabled());
  EXPECT_EQ(ui.m_cbReadMode->currentText(), "Continuous Read");
  ui.m_sl_tSHSL->setValue(123);
  SelectDevice(dialog, "Xtxtech (Paragon)", "XT26G01A");
  EXPECT_EQ(ui.m_sl_tSHSL->value(), 123) << "no default: the slider keeps its value";
  EXPECT_EQ(ui.m_lb_tSHSL_Unit->text(), "123 ns");
}

TEST_F(SpiNandDialog, LatchOnRiseDisablesOutputValidYetOkStoresIt) {
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  SelectDevice(dialog, "Winbond", "W25N04LW");
  ui.m_sl_tCLQV->setValue(42);
  QTest::mouseClick(ui.m_ckLatchOnRise, Qt::LeftButton);
  EXPECT_FALSE(ui.m_sl_tCLQV->isEnabled());
  EXPECT_FALSE(ui.m_lb_tCLQV_Title->isEnabled());
  ui.channels[2]->setValue(7);
  ui.m_ckShowPhyAddr->setChecked(false);
  ui.m_ckNoReduceData->setChecked(false);
  ui.colours[1]->setCurrentIndex(12);
  ui.m_cbEnd->setCurrentIndex(4);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.optionBits, kOptValid | kOptLatchOnRise);
  EXPECT_EQ(OptionWord(&cfg), 1u | 4u << 4 | kNoCollapseBit);
  EXPECT_EQ(TimingWord(&cfg), 0x40u | 50u << 16 | 42u << 24);
  EXPECT_EQ(ColourWord(&cfg), 0x532C0u) << "Address colour in nibble 1";
  EXPECT_EQ(Channel(&cfg, 2), 7);

  SPI_NANDDlgQt again(nullptr, &cfg);
  EXPECT_TRUE(again.form().m_ckLatchOnRise->isChecked());
  EXPECT_FALSE(again.form().m_sl_tCLQV->isEnabled());
  EXPECT_EQ(again.form().m_sl_tCLQV->value(), 42);
}

TEST_F(SpiNandDialog, CancelWritesOnlyTheAnswer) {
  StoreSettings();
  _PLUGINCFG before;
  std::memcpy(&before, &cfg, sizeof cfg);
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  SelectDevice(dialog, "ESMT", "F50L1G41A(2Y)");
  dialog.form().channels[0]->setValue(3);
  QTest::mouseClick(dialog.form().m_bnCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  before.dialogResult = 2;
  EXPECT_EQ(std::memcmp(&before, &cfg, sizeof cfg), 0);
}

TEST_F(SpiNandDialog, DefaultButtonRestoresTheDialogDefaults) {
  StoreSettings();
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  QTest::mouseClick(dialog.form().m_bnDefault, Qt::LeftButton);
  EXPECT_EQ(dialog.form().channels[5]->value(), 5);
  EXPECT_EQ(dialog.form().m_cbVendor->currentIndex(), 0);
  EXPECT_EQ(dialog.form().m_sl_tSHSL->value(), 100);
  EXPECT_EQ(SPI_NANDDlgQt(nullptr, &cfg).form().channels[5]->value(), 15) << "Default alone stores nothing";
}

}  // namespace

namespace {

TEST(SpiNandDialogLook, PicturesAndButtonIconsAreShown) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  SPI_NANDDlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.windowTitle(), "SPI NAND Settings");
  EXPECT_GE(dialog.minimumWidth(), 706);
  for (const char* name : {"picture:bmpParam.png", "picture:bmpColor.png", "picture:bmpRange.png"}) {
    auto* picture = dialog.findChild<QLabel*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
  }
  for (QPushButton* button : {dialog.form().m_bnDefault, dialog.form().m_bnOK, dialog.form().m_bnCancel})
    EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
}

}  // namespace
