#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <cstring>
#include <fstream>

#include "FilterSettingDlgQt.h"
#include "ModalDriver.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ZqFieldColorPicker.h"
#include "ZqSpinBox.h"
#include "ZqeSPI64Api.h"
#include "cZqeSPIDLG.h"
#include "eSPIMessage.h"
#include "eSPISettings.h"
#include "eSPITables.h"

namespace {

using namespace espi;

template <typename W>
W* Child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

QStringList Selections() {
  QStringList texts;
  for (int i = 0; i < kSelectionCount; ++i) texts << SelectionText(i);
  return texts;
}

class eSPIDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.deviceChannelCount = 32;
    DefaultSettings(&cfg);
    const std::string base = temp.path().toStdString();
    SetMsgInfo(0, const_cast<char*>(base.c_str()));
  }
  void TearDown() override { ResetMsgInfoStore(); }
  _PLUGINCFG cfg;
  TempDir temp;
};

TEST_F(eSPIDialog, ARecordNeverSavedOpensWithTheDialogDefaults) {
  cZqeSPIDLG dialog(&cfg);
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbIOMode")->currentText(), "Auto");
  EXPECT_TRUE(Child<QCheckBox>(&dialog, "ckAutoTiming")->isChecked());
  EXPECT_FALSE(Child<QWidget>(&dialog, "gbTimingSetting")->isEnabled());
  EXPECT_EQ(Child<ZqFieldColorPicker>(&dialog, "cbStatus")->currentIndex(), 3);
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbCmdSel4")->currentIndex(), 3);
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbCSMode")->itemText(0), "Active Low");
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbRespLatch")->itemText(1), "Clock Rising");
  EXPECT_EQ(Child<QLabel>(&dialog, "lbTSHSL")->text(), "50ns");
  EXPECT_EQ(Child<QLabel>(&dialog, "lbTCLQV")->text(), "15ns");
  EXPECT_EQ(dialog.windowTitle(), "Enhanced SPI (eSPI) Parameter Settings");
  for (const char* name : {"picture:bmpParam.png", "picture:bmpColor.png", "picture:bmpRange.png"}) {
    auto* picture = dialog.findChild<QLabel*>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
  }
  // Only the address filters three bits can keep are listed.
  QComboBox* filters = Child<QComboBox>(&dialog, "cbFilterType");
  ASSERT_EQ(filters->count(), 8);
  EXPECT_EQ(filters->itemText(3), "Address Filter 1...");
  EXPECT_EQ(filters->itemText(7), "Address Filter 5...");
  QTest::mouseClick(Child<QPushButton>(&dialog, "m_bnCancel"), Qt::LeftButton);
  EXPECT_EQ(cfg.dialogResult, 2);
  EXPECT_EQ(PinOptions(&cfg), 0x80u) << "Cancel writes nothing else";
}

TEST_F(eSPIDialog, OkStoresEveryControlInItsBits) {
  SetFilterOptions(&cfg, kFiltSaved);
  cZqeSPIDLG dialog(&cfg);
  Child<QCheckBox>(&dialog, "ckReset")->setChecked(true);
  Child<ZqSpinBox>(&dialog, "spReset")->setValue(9);
  Child<QComboBox>(&dialog, "cbIOMode")->setCurrentIndex(2);
  Child<QCheckBox>(&dialog, "ckReduceReport")->setChecked(false);
  Child<QCheckBox>(&dialog, "ckShowErrMsg")->setChecked(false);
  Child<QCheckBox>(&dialog, "ckShowRPMC")->setChecked(true);
  Child<QComboBox>(&dialog, "cbCmdSel2")->setCurrentIndex(14);
  Child<QComboBox>(&dialog, "cbCSMode")->setCurrentIndex(1);
  QSlider* tshsl = Child<QSlider>(&dialog, "slTSHSL");
  tshsl->setValue(255);
  EXPECT_EQ(Child<QLabel>(&dialog, "lbTSHSL")->text(), "255ns");
  Child<ZqFieldColorPicker>(&dialog, "cbOpcode")->setCurrentIndex(12);
  QTest::mouseClick(Child<QPushButton>(&dialog, "m_bnOK"), Qt::LeftButton);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(Slots(&cfg)[6], 9) << "slot 6 carries Reset# while the Alert pin is off";
  EXPECT_EQ(Slots(&cfg)[7], 9);
  EXPECT_EQ(cfg.channelsInUse, 7);
  EXPECT_EQ((DisplayOptions(&cfg) >> 16) & 0xFF, 0xFFu);
  EXPECT_TRUE(DisplayOptions(&cfg) & kDispReset);
  EXPECT_TRUE(DisplayOptions(&cfg) & kDispCsActiveHigh);
  EXPECT_EQ((PinOptions(&cfg) >> kPinIoModeShift) & 3, 2u);
  EXPECT_TRUE(PinOptions(&cfg) & kPinSingleRow);
  EXPECT_EQ(CommandSelection(&cfg, 1), 14);
  EXPECT_EQ(FilterOptions(&cfg), kFiltSaved | kFiltNoPopup | kFiltRpmc);
  EXPECT_EQ(ColourIndex(&cfg, kColOpCode), 12);

  // Reopened: the Reset# channel is shown in its own box, Alert's is 0.
  cZqeSPIDLG again(&cfg);
  again.show();
  EXPECT_EQ(Child<ZqSpinBox>(&again, "spAlert")->value(), 0);
  EXPECT_FALSE(Child<ZqSpinBox>(&again, "spAlert")->isEnabled());
  EXPECT_EQ(Child<ZqSpinBox>(&again, "spReset")->value(), 9);
  QTest::mouseClick(Child<QCheckBox>(&again, "ckAlert"), Qt::LeftButton);
  EXPECT_TRUE(Child<ZqSpinBox>(&again, "spAlert")->isEnabled());
  QTest::mouseClick(Child<QPushButton>(&again, "m_bnOK"), Qt::LeftButton);
  EXPECT_EQ(cfg.channelsInUse, 8);
}

TEST_F(eSPIDialog, RawBytesDisablesTheFieldDecoders) {
  SetFilterOptions(&cfg, kFiltSaved);
  SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispRaw);
  cZqeSPIDLG dialog(&cfg);
  for (const char* name : {"ckShowConfigDetail", "ckShowStatusBitDef", "ckReduceReport", "ckShowECKBC",
                           "ckShowOOB", "ckShowRPMC", "ckShowVWireDetail"})
    EXPECT_FALSE(Child<QCheckBox>(&dialog, name)->isEnabled()) << name;
}

TEST_F(eSPIDialog, PickingAnAddressFilterOpensItsDialogAndOkStoresTheType) {
  SetFilterOptions(&cfg, kFiltSaved);
  cZqeSPIDLG dialog(&cfg);
  QString title;
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    auto* filter = qobject_cast<FilterSettingDlgQt*>(modal);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Path(), temp.path().toStdString() + "/LA/eSPI/eSPI_Filter1.bin");
    QTest::mouseClick(Child<QPushButton>(modal, "m_bnCancel"), Qt::LeftButton);
  });
  QComboBox* filters = Child<QComboBox>(&dialog, "cbFilterType");
  filters->setCurrentIndex(4);
  emit filters->activated(4);
  EXPECT_EQ(title, "Address Filter Settings");
  EXPECT_FALSE(Child<QComboBox>(&dialog, "cbCmdSel1")->isEnabled());
  QTest::mouseClick(Child<QPushButton>(&dialog, "m_bnOK"), Qt::LeftButton);
  EXPECT_EQ(FilterType(&cfg), 4);
}

TEST_F(eSPIDialog, FilterDialogAddsDeletesAndStoresConditions) {
  FilterSettingDlgQt dialog(0, Selections(), kSelectionCount, "eSPI");
  EXPECT_EQ(Child<QLabel>(&dialog, "lbAddr1")->text(), "A =");
  QComboBox* compare = Child<QComboBox>(&dialog, "cbAddrRange");
  compare->setCurrentIndex(kInRange);
  EXPECT_TRUE(Child<QLabel>(&dialog, "lbAddr1")->isHidden());
  EXPECT_EQ(Child<QLabel>(&dialog, "lbAddr2")->text(), " < A < ");
  Child<QComboBox>(&dialog, "cbOpcode")->setCurrentIndex(5);
  Child<QLineEdit>(&dialog, "edAddr1")->setText("10h");
  Child<QLineEdit>(&dialog, "edAddr2")->setText("20");
  QPushButton* add = Child<QPushButton>(&dialog, "bnAdd");
  QTest::mouseClick(add, Qt::LeftButton);
  auto* model = qobject_cast<QStandardItemModel*>(Child<QTreeView>(&dialog, "tvList")->model());
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), "PUT_IORD_SHORT");
  EXPECT_EQ(model->index(0, 1).data().toString(), "In Range");
  EXPECT_EQ(model->index(0, 2).data().toString(), "10h, 20h");
  for (int i = 1; i < 12; ++i) QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(model->rowCount(), 10) << "an eleventh condition is refused";
  EXPECT_FALSE(add->isEnabled());
  QTreeView* list = Child<QTreeView>(&dialog, "tvList");
  dialog.show();
  EXPECT_FALSE(Child<QPushButton>(&dialog, "bnDel")->isEnabled()) << "nothing picked yet";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(2, 0)).center());
  QTest::mouseClick(Child<QPushButton>(&dialog, "bnDel"), Qt::LeftButton);
  EXPECT_EQ(model->rowCount(), 9);
  EXPECT_TRUE(add->isEnabled());
  Child<QRadioButton>(&dialog, "raHide")->setChecked(true);
  QTest::mouseClick(Child<QPushButton>(&dialog, "m_bnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::ifstream file(dialog.Path(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 9u * 24u);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(bytes[size_t(r) * 24], 0) << "hide in every record";
  EXPECT_EQ(uint8_t(bytes[1]), kInRange);
  EXPECT_EQ(uint8_t(bytes[2]), 5);
  EXPECT_EQ(uint8_t(bytes[8]), 0x10);
  EXPECT_EQ(uint8_t(bytes[16]), 0x20);

  FilterSettingDlgQt reopened(0, Selections(), kSelectionCount, "eSPI");
  EXPECT_EQ(reopened.Records().size(), 9u);
  EXPECT_TRUE(Child<QRadioButton>(&reopened, "raHide")->isChecked());
}

TEST_F(eSPIDialog, AFilterThatCannotBeWrittenKeepsTheDialogOpen) {
  std::vector<std::string> messages;
  SetMessageSink([&](const std::string&, const std::string& text) { messages.push_back(text); });
  // A plain file where the "LA" folder should be.
  std::ofstream(temp.path().toStdString() + "/LA") << "x";
  FilterSettingDlgQt dialog(3, Selections(), kSelectionCount, "eSPI");
  dialog.show();
  QTest::mouseClick(Child<QPushButton>(&dialog, "m_bnOK"), Qt::LeftButton);
  SetMessageSink(nullptr);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not be written"), std::string::npos);
}

}  // namespace
