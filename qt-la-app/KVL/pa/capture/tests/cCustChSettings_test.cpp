#include "pa/capture/cCustChSettings.h"

#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

PAChannelMap DefaultMap() {
  PAChannelMap m;
  m.InitDefault();
  return m;
}

template <typename T>
T* Child(QWidget& parent, const QString& name) {
  T* w = parent.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

QCheckBox* RowCheck(QWidget& d, int i) { return Child<QCheckBox>(d, QStringLiteral("m_ckIO%1").arg(i)); }
ZqSpinBox* RowSpin(QWidget& d, int i) { return Child<ZqSpinBox>(d, QStringLiteral("m_spIO%1").arg(i)); }
int RowCount(QWidget& d) {
  return static_cast<int>(d.findChildren<QCheckBox*>(QRegularExpression("^m_ckIO")).size());
}

void Click(QWidget& d, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
}

TEST(cCustChSettings, SetButtonsFollowTheProbeWidth) {
  struct Case {
    int capA;
    bool show16, show8;
  } cases[] = {{16, true, true}, {8, false, true}, {4, false, false}, {32, true, true}};
  for (const Case& c : cases) {
    cCustChSettings d(DefaultMap(), c.capA, 32);
    EXPECT_EQ(RowCount(d), c.capA);
    EXPECT_EQ(Child<QPushButton>(d, "m_Set16Ch")->isVisibleTo(&d), c.show16) << c.capA;
    EXPECT_EQ(Child<QPushButton>(d, "m_Set8Ch")->isVisibleTo(&d), c.show8) << c.capA;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("I/O Channel Settings"));
  }
}

TEST(cCustChSettings, MissingSlotBOpensAsSlotA) {
  PAChannelMap m = DefaultMap();
  m.header.slotMode = 2;
  cCustChSettings d(m, 16, 0);
  EXPECT_FALSE(Child<QRadioButton>(d, "m_Sel_LA_B")->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(d, "m_Sel_LA_A")->isChecked());
  EXPECT_EQ(RowCount(d), 16);
  EXPECT_EQ(RowSpin(d, 0)->minimum(), 0);
  Click(d, "bnOK");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Map().header.slotMode, 1);
}

TEST(cCustChSettings, SlotBMapOpensOnFourChannels) {
  PAChannelMap m = DefaultMap();
  m.header.slotMode = 2;  // entries still 0..31: moved onto B8-B11
  cCustChSettings d(m, 32, 32);
  EXPECT_TRUE(Child<QRadioButton>(d, "m_Sel_LA_B")->isChecked());
  ASSERT_EQ(RowCount(d), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RowCheck(d, i)->text(), QStringLiteral("I/O%1").arg(i));
    EXPECT_EQ(RowSpin(d, i)->minimum(), 40);
    EXPECT_EQ(RowSpin(d, i)->maximum(), 43);
    EXPECT_EQ(RowSpin(d, i)->value(), 40 + i);
  }
}

TEST(cCustChSettings, RowsKeepInRangeAndUnusedEntries) {
  PAChannelMap m = DefaultMap();
  m.map[0] = 5;
  m.map[1] = 255;
  m.map[2] = 40;  // slot B channel on a slot-A row: moves to row 2
  cCustChSettings d(m, 8, 8);
  EXPECT_EQ(RowSpin(d, 0)->value(), 5);
  EXPECT_FALSE(RowCheck(d, 1)->isChecked());
  EXPECT_FALSE(RowSpin(d, 1)->isEnabled());
  EXPECT_EQ(RowSpin(d, 2)->value(), 2);
  QTest::mouseClick(RowCheck(d, 1), Qt::LeftButton);
  EXPECT_TRUE(RowSpin(d, 1)->isEnabled());
}

TEST(cCustChSettings, SwitchingSlotsKeepsEachSlotsRows) {
  cCustChSettings d(DefaultMap(), 8, 8);
  RowSpin(d, 0)->setValue(6);
  QTest::mouseClick(RowCheck(d, 3), Qt::LeftButton);  // unchecked on slot A
  Click(d, "m_Sel_LA_B");
  ASSERT_EQ(RowCount(d), 8);
  EXPECT_EQ(RowSpin(d, 0)->minimum(), 32);
  EXPECT_EQ(RowSpin(d, 0)->value(), 32);
  EXPECT_TRUE(RowCheck(d, 3)->isChecked());
  RowSpin(d, 1)->setValue(39);
  Click(d, "m_Sel_LA_A");
  EXPECT_EQ(RowSpin(d, 0)->value(), 6);
  EXPECT_FALSE(RowCheck(d, 3)->isChecked());
  Click(d, "m_Sel_LA_A");  // the current slot: nothing happens
  EXPECT_EQ(RowSpin(d, 0)->value(), 6);
  Click(d, "m_Sel_LA_B");
  EXPECT_EQ(RowSpin(d, 1)->value(), 39);
}

TEST(cCustChSettings, SetButtonsChangeOnlyCheckMarks) {
  cCustChSettings d(DefaultMap(), 32, 32);
  Click(d, "m_ClearAll");
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(RowCheck(d, i)->isChecked());
  EXPECT_TRUE(RowSpin(d, 0)->isEnabled());
  Click(d, "m_Set8Ch");
  for (int i = 0; i < 32; ++i) EXPECT_EQ(RowCheck(d, i)->isChecked(), i < 8);
  Click(d, "m_Set16Ch");
  for (int i = 0; i < 32; ++i) EXPECT_EQ(RowCheck(d, i)->isChecked(), i < 16);
  Click(d, "m_SetAll");
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(RowCheck(d, i)->isChecked());
}

TEST(cCustChSettings, OkWritesUnusedRowsAndThreshold) {
  PAChannelMap m = DefaultMap();
  m.map[20] = 7;  // beyond the rows shown: kept
  m.header.threshold = 3300;
  cCustChSettings d(m, 8, 8);
  auto* thres = d.findChild<cThresWidget*>();
  ASSERT_NE(thres, nullptr);
  EXPECT_EQ(thres->ThresholdMode(), 3);
  EXPECT_EQ(thres->GetThreshold(), 3300);
  RowSpin(d, 0)->setValue(3);
  Click(d, "bnDefault");  // row i = row 0's minimum + i, threshold 1600
  EXPECT_EQ(RowSpin(d, 0)->value(), 0);
  EXPECT_EQ(thres->GetThreshold(), 1600);
  thres->SetThreshold(1200);
  QTest::mouseClick(RowCheck(d, 2), Qt::LeftButton);
  RowSpin(d, 5)->setValue(1);
  Click(d, "bnOK");
  ASSERT_EQ(d.result(), QDialog::Accepted);
  const PAChannelMap& out = d.Map();
  EXPECT_EQ(out.map[2], 255);
  EXPECT_EQ(out.map[5], 1);
  EXPECT_EQ(out.map[7], 7);
  EXPECT_EQ(out.map[20], 7);
  EXPECT_EQ(out.header.threshold, 1200);
  EXPECT_EQ(out.header.slotMode, 1);
}

TEST(cCustChSettings, CancelRejects) {
  cCustChSettings d(DefaultMap(), 8, 8);
  Click(d, "bnCancel");
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
