#include "pa/capture/PAVoltMonitor.h"
#include "pa/capture/XRN_VoltDetect.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <cstring>

namespace {

VoltDetectSetting Record(bool rail0, bool rail1, int interval = 20) {
  VoltDetectSetting s;
  std::memset(&s, 0, sizeof s);
  s.valid = 1;
  s.rowInterval = interval;
  s.timeValue = 1;
  s.timeUnit = 0;
  s.voltageChange = 200;
  s.rail0Enabled = rail0;
  s.rail1Enabled = rail1;
  s.reportColumn = 1;
  s.SetRailName(0, QStringLiteral("VCC"));
  s.SetRailName(1, QStringLiteral("VCCQ"));
  return s;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

QString RowText(const PAVoltMonitor& m, int row) { return m.Rows().at(row)->cells[1].toString(); }

}  // namespace

TEST(VoltDetectSetting, RailNamesEndOnACharacterBoundary) {
  VoltDetectSetting s;
  std::memset(&s, 0, sizeof s);
  // 30 ASCII bytes and a two-byte character do not fit in 31 bytes.
  s.SetRailName(0, QString(30, QLatin1Char('x')) + QChar(0x00E9));
  EXPECT_EQ(s.RailName(0), QString(30, QLatin1Char('x')));
  EXPECT_EQ(s.rail0Name[30], 0);
  s.SetRailName(1, QString(40, QLatin1Char('y')));
  EXPECT_EQ(s.RailName(1).size(), 31);
  EXPECT_EQ(s.rail1Name[31], 0);
  s.SetRailName(0, QStringLiteral("VDD\u00e9"));
  EXPECT_EQ(s.RailName(0), QStringLiteral("VDD\u00e9"));
}

TEST(XRN_VoltDetect, InvalidRecordLoadsTheDefaults) {
  XRN_VoltDetect form;
  VoltDetectSetting s = Record(true, true, 7);
  s.valid = 0;
  form.SetSettings(s);
  EXPECT_EQ(Child<QLineEdit>(form, "editRptCount")->text(), QStringLiteral("20"));
  EXPECT_EQ(Child<QLineEdit>(form, "editTime")->text(), QStringLiteral("1"));
  EXPECT_EQ(Child<QLineEdit>(form, "editVoltChange")->text(), QStringLiteral("200"));
  EXPECT_FALSE(Child<QCheckBox>(form, "cbA0")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(form, "cbA1")->isChecked());
  EXPECT_EQ(Child<QCheckBox>(form, "cbA0")->text(), QStringLiteral("A0"));
  EXPECT_EQ(Child<QCheckBox>(form, "cbA1")->text(), QStringLiteral("A1"));
  const VoltDetectSetting back = form.GetSettings();
  EXPECT_EQ(back.valid, 1);
  EXPECT_EQ(back.rowInterval, 20);
  EXPECT_EQ(back.anyRailEnabled, 0);
}

TEST(XRN_VoltDetect, FormRoundTripsTheRecordAndReadsNonNumbersAsZero) {
  XRN_VoltDetect form;
  EXPECT_TRUE(Child<QGroupBox>(form, "gbDisplayRule")->isHidden());
  form.SetDisplayRuleVisible(true);
  EXPECT_FALSE(Child<QGroupBox>(form, "gbDisplayRule")->isHidden());
  EXPECT_TRUE(Child<QLineEdit>(form, "editTime")->isHidden());

  VoltDetectSetting s = Record(false, true, 9);
  s.timeUnit = 2;
  s.reserved2[10] = 0x5A;  // bytes without a field travel along
  form.SetSettings(s);
  EXPECT_EQ(Child<QComboBox>(form, "cbUnit")->currentText(), QStringLiteral("us"));
  EXPECT_EQ(Child<QCheckBox>(form, "cbA1")->text(), QStringLiteral("VCCQ"));

  QTest::mouseClick(Child<QCheckBox>(form, "cbA0"), Qt::LeftButton);
  auto* count = Child<QLineEdit>(form, "editRptCount");
  count->clear();
  QTest::keyClicks(count, QStringLiteral("ten"));
  auto* change = Child<QLineEdit>(form, "editVoltChange");
  change->clear();
  QTest::keyClicks(change, QStringLiteral("150"));
  const VoltDetectSetting back = form.GetSettings();
  EXPECT_EQ(back.rowInterval, 0);
  EXPECT_EQ(back.voltageChange, 150);
  EXPECT_EQ(back.timeUnit, 2);
  EXPECT_EQ(back.rail0Enabled, 1);
  EXPECT_EQ(back.rail1Enabled, 1);
  EXPECT_EQ(back.anyRailEnabled, 1);
  EXPECT_EQ(back.RailName(0), QStringLiteral("VCC"));

  form.SetRailNames(QStringLiteral("VDD"), QStringLiteral("VDDQ"));
  EXPECT_EQ(Child<QCheckBox>(form, "cbA0")->text(), QStringLiteral("VCC"));  // not reloaded yet
  form.LoadSettings();
  EXPECT_EQ(Child<QCheckBox>(form, "cbA0")->text(), QStringLiteral("VDD"));
}

TEST(PAVoltMonitor, TickReportsAtTheFirstRecordAndThenEveryIntervalPlusOne) {
  PAVoltMonitor m;
  m.SetSettings(Record(true, false, 20));
  m.Reset();
  m.CurrentLevel[0] = 330;
  QVector<int> reportedAt;
  for (int record = 1; record <= 50; ++record) {
    const int before = m.Rows().size();
    m.Tick(quint64(record) * 1000);
    if (m.Rows().size() != before) reportedAt.append(record);
  }
  EXPECT_EQ(reportedAt, (QVector<int>{1, 22, 43}));
  EXPECT_EQ(RowText(m, 0), QStringLiteral("VCC =3.30V      "));
  EXPECT_EQ(m.Rows().at(1)->timeStamp, 22000u);
  EXPECT_EQ(m.Rows().at(0)->flags, 0x0F);
}

TEST(PAVoltMonitor, RowTextsOfTheLevels) {
  struct Case {
    double level0, level1;
    bool rail0, rail1;
    const char* text;
  } cases[] = {
      {330, 0, true, false, "A0 =3.30V      "},
      {400, 0, true, false, "A0>=4.00V(Max) "},
      {-20, 120, true, true, "A0 =0.00V      A1 =1.20V      "},  // shown as 0, reported with rail 1
      {180, 120, true, true, "A0 =1.80V      A1 =1.20V      "},
      {180, 400, false, true, "A1>=4.00V(Max) "},
  };
  for (const Case& c : cases) {
    PAVoltMonitor m;
    VoltDetectSetting s = Record(c.rail0, c.rail1);
    s.valid = 0;
    m.SetSettings(s);  // defaults: names A0 and A1, rails off
    s = m.Settings();
    s.rail0Enabled = c.rail0;
    s.rail1Enabled = c.rail1;
    m.SetSettings(s);
    m.Reset();
    const int result = m.Update(1000, c.level0, c.level1, true, true, 0);
    ASSERT_EQ(m.Rows().size(), 1) << c.text;
    EXPECT_EQ(RowText(m, 0), QString::fromLatin1(c.text));
    EXPECT_EQ(result, 3);
  }
}

TEST(PAVoltMonitor, NegativeLevelAloneIsNotReported) {
  PAVoltMonitor m;
  m.SetSettings(Record(true, false));
  m.Reset();
  EXPECT_EQ(m.Update(1000, -20, 0, true, false, 0), 0);
  EXPECT_TRUE(m.Rows().isEmpty());
}

TEST(PAVoltMonitor, DisabledRailsProduceNothing) {
  PAVoltMonitor m;
  m.SetSettings(Record(false, false));
  m.Reset();
  EXPECT_EQ(m.Update(1000, 330, 180, true, true, 0), 0);
  for (int i = 0; i < 30; ++i) m.Tick(quint64(i + 2) * 1000);
  EXPECT_TRUE(m.Rows().isEmpty());
  EXPECT_TRUE(m.Results().isEmpty());
}

TEST(PAVoltMonitor, ChangesRangeEndsStartTimeAndInterval) {
  PAVoltMonitor m;
  VoltDetectSetting s = Record(true, false, 1000);
  s.timeUnit = 1;  // 1 ms
  m.SetSettings(s);
  m.Reset();
  EXPECT_EQ(m.MinimumInterval(), 1000000000u);
  m.SetStartTime(5000);
  EXPECT_EQ(m.Update(5000, 330, 0, true, false, 0), 0);  // at the start time: not shown
  EXPECT_TRUE(m.Rows().isEmpty());
  m.Update(6000, 330, 0, true, false, 0);
  ASSERT_EQ(m.Rows().size(), 1);
  m.Update(7000, 345, 0, true, false, 0);  // 150 mV: within the 200 mV change
  EXPECT_EQ(m.Rows().size(), 1);
  m.Update(8000, 351, 0, true, false, 0);  // 210 mV
  EXPECT_EQ(m.Rows().size(), 2);
  m.Update(9000, 0, 0, true, false, 0);
  EXPECT_EQ(m.Rows().size(), 3);
  m.Update(9000 + 1000000000, 0, 0, true, false, 0);  // the minimum interval has passed
  EXPECT_EQ(m.Rows().size(), 4);
  m.Reset();
  EXPECT_TRUE(m.Rows().isEmpty());
  EXPECT_EQ(m.Counter(), 0);
}

TEST(PAVoltMonitor, CheckFlagsOutsideTheLimitsMarkTheRow) {
  PAVoltMonitor m;
  m.SetSettings(Record(true, true));
  m.Reset();
  m.SetRailLimits(0x01, 0x02, 170, 110, 190, 130);
  // Both rails outside their limits, both checks asked for.
  const int result = m.Update(1000, 200, 100, true, true, 0x03);
  EXPECT_EQ(result & (4 | 8), 4 | 8);
  EXPECT_EQ(result & 3, 3);
  ASSERT_EQ(m.Rows().size(), 1);
  EXPECT_EQ(m.Rows().at(0)->flags, 0x8F);
  // Inside the limits: no mark.
  const int inside = m.Update(2000, 180, 120, true, true, 0x03);
  EXPECT_EQ(inside, 3);
  EXPECT_EQ(m.Rows().at(1)->flags, 0x0F);
  EXPECT_EQ(m.Results(), (QVector<int>{result, inside}));
}
