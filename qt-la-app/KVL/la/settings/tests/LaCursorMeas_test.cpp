#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "core/EnvSettings.h"
#include "core/pagefile/zQDataStream.h"
#include "la/settings/CursorColours.h"
#include "la/settings/LaCursorMeas.h"
#include "la/settings/LaCursorMeas_Unit.h"

namespace {

CURSOR_INFO Cursors(std::initializer_list<std::pair<int, qint64>> placed) {
  CURSOR_INFO info{};
  for (auto [i, t] : placed) {
    info.enabled[i] = true;
    info.time[i] = t;
  }
  return info;
}

struct ValueCase {
  qint64 a, b;
  quint64 rate;
  const char* frequency;
  const char* time;
  const char* samples;
};

TEST(LaCursorMeas, UnitValuesInAllThreeModes) {
  const ValueCase cases[] = {
      {0, 1000000, 200000000, "1MHz", "1us", "200"},
      {2500, 0, 1000000000, "400MHz", "-2.5ns", "2"},
      {700, 700, 1000000000, "---", "0ps", "0"},
      {0, 3000, 1000000000, "333.333MHz", "3ns", "3"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.time);
    CURSOR_INFO info = Cursors({{0, c.a}, {1, c.b}});
    LaCursorMeas_Unit unit(0);
    unit.SetCursorInfo(&info);
    unit.SetSampleRate(c.rate);
    const char* expected[3] = {c.frequency, c.time, c.samples};
    for (int mode = 0; mode < 3; ++mode) {
      unit.SetMode(mode);
      EXPECT_EQ(unit.ValueText(), expected[mode]) << "mode " << mode;
    }
  }
}

TEST(LaCursorMeas, MissingCursorShowsDashesUntilPlacedAndTheMenuChoosesExistingCursors) {
  CURSOR_INFO info = Cursors({{0, 0}, {3, 5000}});
  LaCursorMeas_Unit unit(0);  // A to B
  unit.SetCursorInfo(&info);
  EXPECT_EQ(unit.ValueText(), "---");
  info.enabled[1] = true;
  info.time[1] = 1500;
  unit.UpdateValue();
  EXPECT_EQ(unit.ValueText(), "1.5ns");
  unit.SetCursorInfo(&info);
  ASSERT_EQ(unit.CursorMenu()->actions().size(), 3);  // A, B, D
  unit.on_pbCursorB_clicked();
  unit.CursorMenu()->actions().at(2)->trigger();  // "Cursor D"
  int first = -1, second = -1;
  unit.GetCursors(&first, &second);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(unit.ValueText(), "5ns");
  EXPECT_EQ(unit.findChild<QToolButton*>("pbCursorB")->text(), "D");
  EXPECT_EQ(unit.findChild<QToolButton*>("pbCursorB")->styleSheet(), CursorColours::StyleSheet(3));
  EXPECT_EQ(CursorColours::StyleSheet(3), "background-color: rgb(255, 60, 151);  color: rgb(255, 255, 255);");
}

TEST(LaCursorMeas, OptionsChooseThreeToTenUnits) {
  const std::pair<int, int> cases[] = {{1, 3}, {4, 4}, {12, 10}};
  for (auto [option, shown] : cases) {
    WriteEnvSetting(LaCursorMeas::kUnitCountOption, option);
    LaCursorMeas strip;
    EXPECT_EQ(strip.ShownUnitCount(), shown) << "option " << option;
  }
}

TEST(LaCursorMeas, PageSectionRoundTripsAndBadPairsLoadAsCursorA) {
  LaCursorMeas saved;
  saved.Unit(9)->SetCursors(24, 25);
  QToolButton* freq = saved.findChild<QToolButton*>("pbFreq");
  freq->click();
  QByteArray bytes;
  {
    zQDataStream out(&bytes, QIODevice::WriteOnly);
    saved.SaveSettings(out);
    out << qint32(0x5A5A);
    out.Close();
  }
  LaCursorMeas loaded;
  {
    zQDataStream in(&bytes, QIODevice::ReadOnly);
    loaded.LoadSettings(in);
    qint32 after = 0;
    in >> after;
    EXPECT_EQ(after, 0x5A5A);
  }
  EXPECT_EQ(loaded.Mode(), 1) << "nothing changes before the load is applied";
  loaded.ApplyLoadedSettings();
  EXPECT_EQ(loaded.Mode(), 0);
  EXPECT_TRUE(loaded.findChild<QToolButton*>("pbFreq")->isChecked());
  EXPECT_FALSE(loaded.findChild<QToolButton*>("pbTime")->isChecked());
  int a = 0, b = 0;
  loaded.Unit(9)->GetCursors(&a, &b);
  EXPECT_EQ(a, 24);
  EXPECT_EQ(b, 25);

  // A pair (30, -1) loads as (A, A); a count above 10 is read to its end.
  QByteArray odd;
  {
    zQDataStream out(&odd, QIODevice::WriteOnly);
    out << qint32(2) << qint32(12);
    for (int i = 0; i < 12; ++i) out << qint32(i == 0 ? 30 : 5) << qint32(i == 0 ? -1 : 6);
    out << qint32(0x5A5A);
    out.Close();
  }
  zQDataStream in(&odd, QIODevice::ReadOnly);
  loaded.LoadSettings(in);
  qint32 after = 0;
  in >> after;
  EXPECT_EQ(after, 0x5A5A);
  loaded.ApplyLoadedSettings();
  loaded.Unit(0)->GetCursors(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  loaded.Unit(9)->GetCursors(&a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(loaded.Mode(), 2);
}

}  // namespace
