#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "la/settings/ChPhaseSetting.h"
#include "la/settings/PhaseSetLabelModel.h"
#include "la/settings/PhaseSettingBtn.h"
#include "la/settings/PhaseSettingTab.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/level/ZqHorTabWidget.h"

namespace {

QAction* StepAction(QMenu* menu, int step) {
  for (QAction* a : menu->actions()) {
    if (a->menu())
      if (QAction* inner = StepAction(a->menu(), step)) return inner;
    if (!a->menu() && a->data().toInt() == step) return a;
  }
  return nullptr;
}

TEST(ChPhaseSetting, StepTexts) {
  EXPECT_EQ(DeskewStepText(3), "+3\t(+234ps)");
  EXPECT_EQ(DeskewStepText(-15), "-15\t(-1170ps)");
  EXPECT_EQ(DeskewStepText(0), "+0\t(+0ps)");
}

TEST(ChPhaseSetting, PodPagesSetAllAndTheClockEntriesThatStay) {
  ChannelDeskewTable table;
  for (int i = 128; i < 136; ++i) table.steps[i] = qint8(i - 130);
  ChPhaseSetting d(3, 64, false, nullptr, &table, false, nullptr, 0);
  ASSERT_EQ(d.PageCount(), 2);
  EXPECT_EQ(d.PodTabs()->title(0), "POD A");
  EXPECT_EQ(d.PodTabs()->title(1), "POD B");
  PhaseSettingTab* a = d.Page(0);
  EXPECT_EQ(a->Button(0)->text(), "A0");
  EXPECT_EQ(a->Button(31)->text(), "A31");
  EXPECT_EQ(a->ClockButton(1)->text(), "CLK1");
  EXPECT_EQ(d.Page(1)->ClockButton(0)->text(), "CLK2");
  a->SetAllButton()->click();
  StepAction(a->StepMenu(), -3)->trigger();
  a->ClockButton(0)->click();
  d.Page(0)->StepMenu()->hide();
  ChannelDeskewTable out;
  d.on_bnOK_clicked();
  d.GetDeskewTable(&out);
  EXPECT_EQ(out.steps[0], -3);
  EXPECT_EQ(out.steps[31], -3);
  EXPECT_EQ(out.steps[32], 0);
  EXPECT_EQ(out.steps[128], -2) << "Set All leaves the clocks";
  for (int i = 132; i < 136; ++i) EXPECT_EQ(out.steps[i], i - 130) << i;
}

TEST(ChPhaseSetting, TuningResultsBecomeStepsAndResetAllClearsEveryByte) {
  ChannelDeskewTable table;
  table.steps[2] = 4;
  table.steps[135] = 7;
  ChPhaseSetting d(3, 64, false, nullptr, &table, false, nullptr, 0);
  qint32 values[4] = {858, -468, ChannelDeskewTable::kNoResult, 500};
  d.on_ChannelTuningUpdated(values, 4);
  EXPECT_EQ(d.WorkingTable().steps[0], 11);
  EXPECT_EQ(d.WorkingTable().steps[1], -6);
  EXPECT_EQ(d.WorkingTable().steps[2], 4);
  EXPECT_EQ(d.WorkingTable().steps[3], 6);
  EXPECT_EQ(d.Page(0)->Button(0)->Value(), 11);
  d.on_bnResetAll_clicked();
  for (int i = 0; i < ChannelDeskewTable::kSize; ++i) ASSERT_EQ(d.WorkingTable().steps[i], 0) << i;
}

TEST(ChPhaseSetting, LabelViewNamesChannelsAndSetsAllOfALabel) {
  WaveformArea area(1, 64, 2);
  area.AddBusLabel("BUS", {0, 2, 5}, 0);
  area.AddBusLabel("RUN", {8, 9, 10, 11}, 0);
  area.AddChannelLabel("CLK", 3);
  ChannelDeskewTable table;
  table.steps[2] = 1;
  ChPhaseSetting d(3, 64, false, &area, &table, true, nullptr, 0);
  PhaseSetLabelModel* m = d.LabelModel();
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->ChannelListText(0), "A5,A2,A0");
  EXPECT_EQ(m->ChannelListText(1), "A11:A8");
  EXPECT_EQ(m->PhaseValueText(0), "");
  EXPECT_EQ(m->PhaseValueText(1), "+0\t(+0ps)");
  ASSERT_TRUE(m->setData(m->index(0, 2), 5, Qt::EditRole));
  EXPECT_EQ(m->PhaseValueText(0), "+5\t(+390ps)");
  d.on_bnOK_clicked();
  EXPECT_TRUE(d.IsLabelView());
  ChannelDeskewTable out;
  d.GetDeskewTable(&out);
  EXPECT_EQ(out.steps[0], 5);
  EXPECT_EQ(out.steps[2], 5);
  EXPECT_EQ(out.steps[5], 5);
  EXPECT_EQ(out.steps[1], 0);
}

TEST(ChPhaseSetting, HighRateLabelsEditTheByteThirtyTwoUpAndNeverBeyondTheChannels) {
  WaveformArea area(1, 128, 4);
  area.AddChannelLabel("CH3", 3);
  area.AddChannelLabel("FAR", 100);
  PhaseSetLabelModel m(&area, true);
  ASSERT_TRUE(m.setData(m.index(0, 2), -2, Qt::EditRole));
  EXPECT_EQ(m.Table().steps[35], -2);
  EXPECT_EQ(m.Table().steps[3], 0);
  ASSERT_TRUE(m.setData(m.index(1, 2), 9, Qt::EditRole));
  for (int i = 128; i < 136; ++i) EXPECT_EQ(m.Table().steps[i], 0) << i;
  EXPECT_FALSE(m.setData(m.index(0, 2), 1, Qt::DisplayRole));
}

}  // namespace
