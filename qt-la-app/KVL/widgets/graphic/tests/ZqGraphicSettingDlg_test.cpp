#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "widgets/UiColorTables.h"
#include "widgets/graphic/ZqGraphicSettingDlg.h"

namespace {

QList<GraphicSeriesStyle> Styles(int count) {
  QList<GraphicSeriesStyle> styles;
  for (int i = 0; i < count; ++i) styles.append({QColor(ColorPalette16[i]), 0, 1});
  return styles;
}

GraphicViewSettings Period(quint64 ps) {
  GraphicViewSettings settings;
  settings.viewMode = 2;
  settings.period = ps;
  return settings;
}

QString Text(ZqGraphicSettingDlg& dialog, const char* name) {
  if (auto* edit = dialog.findChild<QLineEdit*>(name)) return edit->text();
  return dialog.findChild<QPushButton*>(name)->text();
}

TEST(ZqGraphicSettingDlg, PeriodOpensInTheLargestExactUnit) {
  struct Case {
    quint64 period;
    const char* shown;
    const char* unit;
    quint64 afterOk;
  };
  const Case cases[] = {
      {5000000000ull, "5", "ms", 5000000000ull},
      {1500, "1.5", "ns", 1500},  // 1.5 is no whole number: OK keeps the period
      {1, "100", "ns", 100000},
      {2000500, "2.0005", "us", 2000500},
      {7000000000000ull, "7", "s", 7000000000000ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    ZqGraphicSettingDlg dialog(Styles(1), {"a"}, "V", Period(c.period));
    EXPECT_EQ(Text(dialog, "edXRange"), c.shown);
    EXPECT_EQ(Text(dialog, "bnXRangeUnit"), c.unit);
    QTest::mouseClick(dialog.findChild<QPushButton*>("pbOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings().period, c.afterOk);
  }
}

TEST(ZqGraphicSettingDlg, UnitButtonCyclesAndTheNumberIsReadInIt) {
  ZqGraphicSettingDlg dialog(Styles(1), {"a"}, "V", Period(1));
  auto* unit = dialog.findChild<QPushButton*>("bnXRangeUnit");
  QStringList seen;
  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(unit, Qt::LeftButton);
    seen << unit->text();
  }
  EXPECT_EQ(seen, QStringList({"us", "ms", "s", "ns"}));
  QTest::mouseClick(unit, Qt::LeftButton);  // us
  auto* edit = dialog.findChild<QLineEdit*>("edXRange");
  edit->selectAll();
  QTest::keyClicks(edit, "250");
  QTest::mouseClick(dialog.findChild<QPushButton*>("pbOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.Settings().period, 250000000u);
}

TEST(ZqGraphicSettingDlg, LastPointsAndAutoScale) {
  GraphicViewSettings settings;
  settings.viewMode = 1;
  settings.lastPoints = 640;
  settings.userYRange = true;
  settings.yMax = 7;
  settings.yMin = -3;
  ZqGraphicSettingDlg dialog(Styles(2), {"a", "b"}, "V", settings);
  EXPECT_EQ(Text(dialog, "edXRange"), "640");
  EXPECT_TRUE(dialog.findChild<QPushButton*>("bnXRangeUnit")->isHidden());
  auto* edit = dialog.findChild<QLineEdit*>("edXRange");
  edit->selectAll();
  QTest::keyClicks(edit, "99");
  dialog.findChild<QComboBox*>("cbYRange")->setCurrentIndex(0);  // "Auto Scale"
  EXPECT_TRUE(dialog.findChild<QWidget*>("spYMax")->isHidden());
  QTest::mouseClick(dialog.findChild<QPushButton*>("pbOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.Settings().lastPoints, 99u);
  EXPECT_FALSE(dialog.Settings().userYRange);
  EXPECT_EQ(dialog.Settings().yMax, 7);
  EXPECT_EQ(dialog.Settings().yMin, -3);
}

QRgb IconPixel(const QIcon& icon) { return icon.pixmap(20, 20).toImage().pixel(10, 10); }

TEST(ZqGraphicSettingDlg, ColourForOneSeriesChangesOnlyIt) {
  ZqGraphicSettingDlg dialog(Styles(3), {"a", "b", "c"}, "V", Period(1000));
  auto* series = dialog.findChild<QComboBox*>("cbModelSel");
  const QRgb before0 = IconPixel(series->itemIcon(0));
  const QRgb before1 = IconPixel(series->itemIcon(1));
  series->setCurrentIndex(2);
  QAction* choice = dialog.ColourMenu()->actions().at(12);
  choice->trigger();
  EXPECT_EQ(dialog.GetStyle(2).colour, QColor(ColorPalette16[12]));
  EXPECT_EQ(dialog.GetStyle(0).colour, QColor(ColorPalette16[0]));
  EXPECT_EQ(dialog.GetStyle(1).colour, QColor(ColorPalette16[1]));
  EXPECT_EQ(IconPixel(series->itemIcon(2)), QColor(ColorPalette16[12]).rgb());
  EXPECT_EQ(IconPixel(series->itemIcon(0)), before0);
  EXPECT_EQ(IconPixel(series->itemIcon(1)), before1);
  // Out of range reads style 0.
  EXPECT_EQ(dialog.GetStyle(7).colour, dialog.GetStyle(0).colour);
  QTest::mouseClick(dialog.findChild<QPushButton*>("pbCancel"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ZqGraphicSettingDlg, OpensWithoutSeries) {
  ZqGraphicSettingDlg dialog({}, {}, "V", Period(1000));
  QTest::mouseClick(dialog.findChild<QPushButton*>("pbOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.Settings().period, 1000u);
}

}  // namespace
