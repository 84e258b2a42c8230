#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "trigger/clauseui/ClauseAdvSetting.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

LaTrigRecord RecordWithWord(int state, uint16_t word, uint64_t timer1Ticks) {
  LaTrigRecord r;
  r.Clear();
  LeBytes::Put16(r.stateEntry(state) + 1, word);
  r.setTimerValue(0, timer1Ticks);
  return r;
}

template <typename T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace

TEST(ClauseAdvSetting, LoadsAStateWordSilentlyAndReportsAClick) {
  const LaTrigRecord r = RecordWithWord(2, 0x4C0B, 1000);
  ClauseAdvSetting panel(r.clause(), 0, 200000000, nullptr);
  QSignalSpy spy(&panel, &ClauseAdvSetting::sigUpdateAdvSetting);
  panel.LoadState(r.clause(), 2);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_TRUE(Child<QCheckBox>(panel, "ckTimer1")->isChecked());
  EXPECT_EQ(Child<QComboBox>(panel, "cbTimer1Cond")->currentText(), "<");
  EXPECT_EQ(Child<QComboBox>(panel, "cbTimer1Cond")->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_TRUE(Child<QCheckBox>(panel, "ckTimer2")->isChecked());
  EXPECT_EQ(Child<QComboBox>(panel, "cbTimer2Cond")->currentText(), ">=");
  EXPECT_EQ(Child<QComboBox>(panel, "cbTimer2Cond")->palette().color(QPalette::Text), QColor(34, 177, 36));
  EXPECT_TRUE(Child<QCheckBox>(panel, "ckRstTimer1")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(panel, "ckRstTimer2")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(panel, "ckRstCnt1")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(panel, "ckRstCnt2")->isChecked());
  EXPECT_EQ(panel.ClockPeriodPs(), 5000);
  EXPECT_EQ(Child<QLabel>(panel, "lbTimer1Time")->text(), "5.000us");

  panel.show();
  QTest::mouseClick(Child<QCheckBox>(panel, "ckRstCnt2"), Qt::LeftButton);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.last(), (QList<QVariant>{3, 2, 15}));
}

TEST(ClauseAdvSetting, UncheckingATimerReportsNoConditionAndGreysItsControls) {
  const LaTrigRecord r = RecordWithWord(0, 0x0003, 0);
  ClauseAdvSetting panel(r.clause(), 0, 100000000, nullptr);
  panel.show();
  QSignalSpy spy(&panel, &ClauseAdvSetting::sigUpdateAdvSetting);
  auto* ck = Child<QCheckBox>(panel, "ckTimer1");
  ASSERT_TRUE(ck->isChecked());
  QTest::mouseClick(ck, Qt::LeftButton);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toInt(), 0);
  EXPECT_FALSE(Child<QComboBox>(panel, "cbTimer1Cond")->isEnabled());
  EXPECT_FALSE(Child<QLabel>(panel, "lbTimer1Time")->isEnabled());
  EXPECT_EQ(Child<QComboBox>(panel, "cbTimer1Cond")->palette().color(QPalette::Text), QColor(Qt::gray));
  // A code of 1 shows as no condition.
  const LaTrigRecord one = RecordWithWord(1, 0x0001, 0);
  panel.LoadState(one.clause(), 1);
  EXPECT_FALSE(ck->isChecked());
  EXPECT_EQ(spy.count(), 1);
}
