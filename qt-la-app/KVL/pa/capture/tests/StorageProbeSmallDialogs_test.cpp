#include "pa/capture/PaThresDlg_D.h"
#include "pa/capture/VoltageConversions.h"
#include "pa/capture/cPeriodSet.h"
#include "pa/capture/cVoltChk.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void Click(QWidget& d, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(d, name), Qt::LeftButton);
}

BusyPeriodSetting Erase(int value, int unit, int defaultUnit) {
  BusyPeriodSetting s;
  s.title = QStringLiteral("Busy Period Settings");
  s.mainText = QStringLiteral("Check CMD38 (Erase) Busy Period");
  s.picture = 0;
  s.value = value;
  s.unit = unit;
  s.defaultValue = 10;
  s.defaultUnit = defaultUnit;
  return s;
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

}  // namespace

TEST(cPeriodSet, ShowsTheCallersTextsAndReadsTheValueBack) {
  cPeriodSet d(Erase(250, 3, 3));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Busy Period Settings"));
  EXPECT_EQ(Child<QLabel>(d, "m_MainTxt")->text(), QStringLiteral("Check CMD38 (Erase) Busy Period"));
  EXPECT_EQ(Child<QLineEdit>(d, "m_PeriodValue")->text(), QStringLiteral("250"));
  EXPECT_EQ(Child<QPushButton>(d, "m_PeriodUnitBtn")->text(), QStringLiteral("ms"));

  struct Case {
    const char* typed;
    int value;
  } cases[] = {{"abc", 0}, {"1200", 1200}, {" 7 ", 7}, {"", 0}, {"12x", 0}};
  for (const Case& c : cases) {
    cPeriodSet edit(Erase(250, 3, 3));
    auto* field = Child<QLineEdit>(edit, "m_PeriodValue");
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    Click(edit, "bnOK");
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(edit.GetSetting().value, c.value) << c.typed;
  }
}

TEST(cPeriodSet, UnitButtonCyclesThroughMillisecondsSecondsMicroseconds) {
  struct Case {
    int start;
    std::vector<const char*> texts;
  } cases[] = {
      {3, {"s", "us", "ms", "s"}},
      {0, {"ns", "us", "ms", "s", "us"}},
      {9, {"s", "us"}},  // an unknown unit shows as "ms" and goes on from there
  };
  for (const Case& c : cases) {
    cPeriodSet d(Erase(1, c.start, 3));
    auto* button = Child<QPushButton>(d, "m_PeriodUnitBtn");
    if (c.start == 9) {
      EXPECT_EQ(button->text(), QStringLiteral("ms"));
    }
    for (const char* text : c.texts) {
      QTest::mouseClick(button, Qt::LeftButton);
      EXPECT_EQ(button->text(), QString::fromLatin1(text)) << c.start;
    }
  }
}

TEST(cPeriodSet, DefaultSetsTheDefaultValueAndCancelKeepsTheRecord) {
  const BusyPeriodSetting caller = Erase(250, 2, 4);
  cPeriodSet d(caller);
  Click(d, "bnDefault");
  EXPECT_EQ(Child<QLineEdit>(d, "m_PeriodValue")->text(), QStringLiteral("10"));
  EXPECT_EQ(Child<QPushButton>(d, "m_PeriodUnitBtn")->text(), QStringLiteral("s"));
  Click(d, "bnCancel");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(caller.value, 250);

  // Without a default unit (the UHS-II dialog passes none) Default means ms.
  cPeriodSet noUnit(Erase(5, 2, -1));
  Click(noUnit, "bnDefault");
  EXPECT_EQ(Child<QPushButton>(noUnit, "m_PeriodUnitBtn")->text(), QStringLiteral("ms"));
  Click(noUnit, "bnOK");
  EXPECT_EQ(noUnit.GetSetting().value, 10);
  EXPECT_EQ(noUnit.GetSetting().unit, 3);
}

TEST(VoltageConversions, FormatVoltageUsesTheShortestForm) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{350, "3.5 V"}, {400, "4 V"}, {55, "0.55 V"}, {0, "0 V"}, {50, "0.5 V"}, {333, "3.33 V"}};
  for (const Case& c : cases) EXPECT_EQ(FormatVoltage(c.value), QString::fromLatin1(c.text)) << c.value;
  // The labels of the 0..400 scale, one every 50.
  QStringList ticks;
  for (int v = 0; v <= 400; v += 50) ticks << FormatVoltage(v);
  EXPECT_EQ(ticks.join(QLatin1Char(',')), QStringLiteral("0 V,0.5 V,1 V,1.5 V,2 V,2.5 V,3 V,3.5 V,4 V"));
}

TEST(VoltageConversions, DacCodesOfTheVoltageDropTrigger) {
  struct Case {
    quint16 levelA, levelB;
    quint16 codeA, codeB;
  } cases[] = {
      {350, 0, 57344, 0},         // 3584 << 4
      {400, 399, 0xFFF0, 65360},  // the top of the range stays at the largest code, not 0
      {100, 180, 16384, 29488},
      {1, 2, 160, 320},
  };
  for (const Case& c : cases) {
    quint16 a = 1, b = 1, reference = 7;
    VoltDropTrigDacCodes(&a, &b, &reference, c.levelA, c.levelB, true);
    EXPECT_EQ(a, c.codeA) << c.levelA;
    EXPECT_EQ(b, c.codeB) << c.levelB;
    EXPECT_EQ(reference, 10000);
  }
  quint16 a = 1, b = 1, reference = 1234;
  VoltDropTrigDacCodes(&a, &b, &reference, 350, 100, false);
  EXPECT_EQ(a, 0xFFFF);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(reference, 1234);
}

TEST(cVoltChk, DefaultReversesTheBoundsAndOkPutsThemInOrder) {
  const VoltageRange range{150, 330, 0, 0, 0, 400, 1};
  cVoltChk d(range);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  auto* shown = Child<QLineEdit>(d, "m_ShowRange");
  EXPECT_EQ(shown->text(), QStringLiteral(" 1.5 V < VDD2 < 3.3 V"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Voltage Range Settings"));
  Click(d, "bnDefault");
  EXPECT_EQ(d.Range().lower, 280);
  EXPECT_EQ(d.Range().upper, 120);
  EXPECT_EQ(d.Range().alternateLower, 280);
  EXPECT_EQ(d.Range().alternateUpper, 120);
  EXPECT_EQ(shown->text(), QStringLiteral(" 1.2 V < VDD2 < 2.8 V"));
  Click(d, "bnOK");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Range().lower, 120);
  EXPECT_EQ(d.Range().upper, 280);
  EXPECT_EQ(d.Range().railIndex, 1);
  EXPECT_EQ(d.Range().scaleMaximum, 400);
}

TEST(cVoltChk, ScaleTicksAndMarkersSitWhereTheValuesMap) {
  cVoltChk d(VoltageRange{100, 300, 0, 0, 0, 400, 0});
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const QRect area = d.DrawArea()->geometry();
  EXPECT_EQ(d.ValueToY(0), area.bottom() - 19);
  EXPECT_EQ(d.ValueToY(400), area.top() + 20);
  const QImage image = d.grab().toImage();
  // The tick of every 0.5 V step is drawn green at x 65..75 on the axis.
  for (int v = 0; v <= 400; v += 50) {
    const QColor tick = image.pixelColor(67, d.ValueToY(v));
    EXPECT_EQ(tick, QColor(Qt::green)) << v;
  }
  // Between the markers the area is black; outside them it is hatched red.
  auto redIn = [&image](int top, int bottom) {
    int red = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 100; x < 140; ++x) red += image.pixelColor(x, y) == QColor(Qt::red);
    return red;
  };
  EXPECT_GT(redIn(d.ValueToY(400) + 2, d.ValueToY(300) - 2), 20);
  EXPECT_GT(redIn(d.ValueToY(100) + 2, d.ValueToY(0) - 2), 20);
  EXPECT_EQ(redIn(d.ValueToY(290), d.ValueToY(110)), 0);
}

TEST(cVoltChk, DraggingAMarkerMovesItsBoundAndStopsAtTheScaleEnds) {
  cVoltChk d(VoltageRange{100, 300, 0, 0, 0, 400, 0});
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const QPoint lower = d.LowerMarkerRect().center();
  SendMouse(d, QEvent::MouseButtonPress, lower, Qt::LeftButton);
  SendMouse(d, QEvent::MouseMove, QPoint(lower.x(), d.ValueToY(200)), Qt::LeftButton);
  EXPECT_NEAR(d.Range().lower, 200, 1);
  SendMouse(d, QEvent::MouseMove, QPoint(lower.x(), -500), Qt::LeftButton);
  EXPECT_EQ(d.Range().lower, 400);
  SendMouse(d, QEvent::MouseMove, QPoint(lower.x(), 5000), Qt::LeftButton);
  EXPECT_EQ(d.Range().lower, 0);
  SendMouse(d, QEvent::MouseButtonRelease, QPoint(lower.x(), 5000), Qt::NoButton);
  // Released: moving no longer drags.
  SendMouse(d, QEvent::MouseMove, QPoint(lower.x(), d.ValueToY(200)), Qt::NoButton);
  EXPECT_EQ(d.Range().lower, 0);
  EXPECT_EQ(d.Range().upper, 300);

  const QPoint upper = d.UpperMarkerRect().center();
  SendMouse(d, QEvent::MouseButtonPress, upper, Qt::LeftButton);
  SendMouse(d, QEvent::MouseMove, QPoint(upper.x(), -10), Qt::LeftButton);
  SendMouse(d, QEvent::MouseButtonRelease, QPoint(upper.x(), -10), Qt::NoButton);
  EXPECT_EQ(d.Range().upper, 400);
  EXPECT_EQ(Child<QLineEdit>(d, "m_ShowRange")->text(), QStringLiteral(" 0 V < VDD1 < 4 V"));
}

TEST(PaThresDlg_D, OpensAtTheCodedSettingAndReturnsTheSlider) {
  struct Case {
    int coded;
    int opens;
  } cases[] = {{0, 40}, {10000, 40}, {-5, 40}, {10255, 255}, {10001, 1}, {10128, 128}};
  for (const Case& c : cases) {
    PaThresDlg_D d(c.coded);
    EXPECT_EQ(Child<QSlider>(d, "horizontalSlider")->value(), c.opens) << c.coded;
    EXPECT_EQ(Child<QProgressBar>(d, "progressBar")->value(), c.opens);
    EXPECT_EQ(Child<QProgressBar>(d, "progressBar")->text(), QString::number(c.opens));
    Click(d, "pbOK");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Value(), 10000 + c.opens);
  }
  PaThresDlg_D d(0);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Threshold Settings"));
  auto* slider = Child<QSlider>(d, "horizontalSlider");
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(Child<QProgressBar>(d, "progressBar")->text(), QStringLiteral("255"));
  Click(d, "pbCancel");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(d.Value(), 10040);
}
