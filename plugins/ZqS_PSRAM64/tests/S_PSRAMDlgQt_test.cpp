#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>

#include "PsramTestDecode.h"
#include "S_PSRAMDlgQt.h"
#include "ZqFieldColorPicker.h"
#include "ZqRangeCtrl.h"
#include "ZqSpinBox.h"

namespace {

using namespace psram;

class PsramDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    S_PSRAMDlgQt::SetFileOpener([this](const QString& path) {
      opened = path;
      return true;
    });
  }
  _PLUGINCFG cfg;
  QString opened;
};

TEST_F(PsramDialog, UnstoredRecordOpensOnDefaultsAndOpeningWritesNothing) {
  psram::SetChannel(&cfg, 0, 9);
  _PLUGINCFG before;
  std::memcpy(&before, &cfg, sizeof cfg);
  S_PSRAMDlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(std::memcmp(&before, &cfg, sizeof cfg), 0) << "not even the channels-used field";
  const auto& ui = dialog.form();
  for (int line = 0; line < 20; ++line) EXPECT_EQ(ui.channels[line]->value(), line);
  EXPECT_EQ(ui.m_cbClrCmd->currentIndex(), 2);
  EXPECT_EQ(ui.m_cbClrAddr->currentIndex(), 5);
  EXPECT_EQ(ui.m_cbClrData->currentIndex(), 4);
  EXPECT_FALSE(ui.channels[11]->isEnabled()) << "D8 belongs to the 16-bit bus";
  EXPECT_TRUE(ui.channels[10]->isEnabled());
  QTest::mouseClick(ui.m_bnCancel, Qt::LeftButton);
  before.dialogResult = 2;
  EXPECT_EQ(std::memcmp(&before, &cfg, sizeof cfg), 0) << "Cancel writes only its answer";
}

TEST_F(PsramDialog, SixteenBitBusEnablesTheUpperLinesAndOkStoresIt) {
  DefaultSettings(&cfg);
  S_PSRAMDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  ui.m_cbBusWid->setCurrentText("16");
  int enabled = 0;
  for (int line = 11; line < 20; ++line) enabled += ui.channels[line]->isEnabled() ? 1 : 0;
  EXPECT_EQ(enabled, 9);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cfg.channelsInUse, 20);
  EXPECT_EQ((BusWord(&cfg) >> 4) & 0xF, 1u);
  EXPECT_EQ(cfg.dialogResult, 1);
}

TEST_F(PsramDialog, OkStoresDelayEdgeAndRange) {
  DefaultSettings(&cfg);
  S_PSRAMDlgQt dialog(nullptr, &cfg);
  const auto& ui = dialog.form();
  ui.m_spDQSDelay->setValue(5);
  ui.m_cbLatchEdge->setCurrentText("DDR");
  ui.m_cbEnd->setCurrentIndex(3);  // Cursor B
  ui.channels[19]->setValue(25);
  QTest::mouseClick(ui.m_bnOK, Qt::LeftButton);
  EXPECT_EQ(BusWord(&cfg), 0x50000001u);
  EXPECT_EQ((RangeWord(&cfg) >> 20) & 0xF, 3u);
  EXPECT_EQ(cfg.channelsInUse, 11);
  EXPECT_EQ(Channel(&cfg, 19), 25);
  EXPECT_EQ(cfg.optionBits & 1, 1);

  S_PSRAMDlgQt again(nullptr, &cfg);
  EXPECT_EQ(again.form().m_spDQSDelay->value(), 5);
  EXPECT_EQ(again.form().m_cbLatchEdge->currentIndex(), 1);
  EXPECT_EQ(again.form().m_cbEnd->currentIndex(), 3);
}

TEST_F(PsramDialog, RangeWordMarkAloneCountsAsStored) {
  psram::SetRangeWord(&cfg, 1u << 27 | 2u << 16);
  psram::SetChannel(&cfg, 1, 7);
  S_PSRAMDlgQt dialog(nullptr, &cfg);
  EXPECT_EQ(dialog.form().channels[1]->value(), 7);
  EXPECT_EQ(dialog.form().m_cbBegin->currentIndex(), 2);
}

TEST_F(PsramDialog, LatencyButtonWritesAMissingFileAndOpensIt) {
  PsramFolder folder;
  S_PSRAMDlgQt dialog(nullptr, &cfg);
  ASSERT_FALSE(QFile::exists(folder.ParamsPath()));
  QTest::mouseClick(dialog.form().m_bnLtncy, Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(folder.ParamsPath()));
  EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(folder.ParamsPath()).canonicalFilePath());
  QFile file(folder.ParamsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), kPsramParamsDefault);
}

}  // namespace
