#include "pa/i3c/I3CFilterWidget.h"
#include "pa/i3c/I3CFilterSettingDlg.h"
#include "pa/i3c/cI3CFilter.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers the condition dialog with (frame, command) through its combo
// boxes and buttons; ok false cancels.
void Answer(I3CFilterWidget& w, int frame, int command, bool ok = true) {
  w.runDialog = [=](I3CFilterSettingDlg& d) {
    d.cbFrameFilter->setCurrentIndex(frame);
    d.cbCmdFilter->setCurrentIndex(command);
    QTest::mouseClick(ok ? d.bnOK : d.bnCancel, Qt::LeftButton);
    return d.result();
  };
}

}  // namespace

TEST(I3CFilterWidget, ConditionsAreAddedListedAndApplied) {
  cI3CFilter filter(nullptr);
  I3CFilterWidget w(&filter);
  EXPECT_TRUE(w.raHide->isChecked());
  EXPECT_FALSE(w.bnDelete->isEnabled());
  Answer(w, 4, 0x91);
  QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  ASSERT_EQ(w.model->rowCount(), 1);
  EXPECT_EQ(w.model->item(0, 0)->text(), "I3C_SDR_Direct_Message");
  EXPECT_EQ(w.model->item(0, 1)->text(), "90h GETSTATUS");
  EXPECT_EQ(w.changed, 1);
  // "---"/"---" is stored and counted but not listed.
  Answer(w, 0, 0);
  QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  EXPECT_EQ(w.ConditionCount(), 2);
  EXPECT_EQ(w.model->rowCount(), 1);
  // Cancel changes nothing.
  Answer(w, 1, 1, false);
  QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  EXPECT_EQ(w.ConditionCount(), 2);
  QTest::mouseClick(w.raShow, Qt::LeftButton);
  w.FilterApply();
  EXPECT_EQ(filter.IsFilterOn(), 1);
  EXPECT_EQ(filter.Int(cI3CFilter::kCountAt), 2);
  EXPECT_EQ(filter.Record()[cI3CFilter::kShowAt], 1);
  EXPECT_EQ(filter.Int(cI3CFilter::kFrameTypeAt), 4);
  EXPECT_EQ(filter.Int(cI3CFilter::kCommandAt), 0x91);
}

TEST(I3CFilterWidget, TheNinthConditionIsRefused) {
  cI3CFilter filter(nullptr);
  I3CFilterWidget w(&filter);
  Answer(w, 1, 2);
  for (int i = 0; i < 9; ++i) QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  EXPECT_EQ(w.ConditionCount(), 8);
  EXPECT_FALSE(w.bnAddCondition->isEnabled());
  w.on_bnAddCondition_clicked();
  EXPECT_EQ(w.ConditionCount(), 8);
}

TEST(I3CFilterWidget, DeleteMovesTheLaterConditionsUp) {
  cI3CFilter filter(nullptr);
  I3CFilterWidget w(&filter);
  for (int frame : {1, 3, 5}) {
    Answer(w, frame, 0);
    QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  }
  w.tbCondition->selectRow(1);
  QTest::mouseClick(w.bnDelete, Qt::LeftButton);
  ASSERT_EQ(w.model->rowCount(), 2);
  EXPECT_EQ(w.model->item(0, 0)->text(), "Legacy_I2C_Message");
  EXPECT_EQ(w.model->item(1, 0)->text(), "I3C_HDR_Mode");
}

TEST(I3CFilterWidget, ClearLeavesHideAndTheFilterOff) {
  cI3CFilter filter(nullptr);
  I3CFilterWidget w(&filter);
  Answer(w, 2, 0);
  QTest::mouseClick(w.bnAddCondition, Qt::LeftButton);
  QTest::mouseClick(w.raShow, Qt::LeftButton);
  w.FilterApply();
  w.FilterClear();
  EXPECT_TRUE(w.raHide->isChecked());
  EXPECT_EQ(filter.IsFilterOn(), 0);
  EXPECT_EQ(filter.Int(cI3CFilter::kCountAt), 0);
  EXPECT_EQ(w.model->rowCount(), 0);
}

TEST(I3CFilterSettingDlg, CommandListHasOneEntryPerCode) {
  const QStringList& t = I3CFilterSettingDlg::CommandTexts();
  ASSERT_EQ(t.size(), 257);
  const struct {
    int code;
    const char* text;
  } cases[] = {{0x00, "00h ENEC"},
               {0x03, "03h ENTAS1"},
               {0x08, "08h DEFSLVS"},
               {0x25, "25h ENTHDR5"},
               {0x58, "58h MIPI Debug WG Reserved"},
               {0x84, "84h ENTAS2"},
               {0xFF, "FFh MIPI Sensor WG Reserved"}};
  for (const auto& c : cases) EXPECT_EQ(t[c.code + 1], c.text);
}
