// The acquisition controls of the LA tool bar driven through their menus.
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

// A tool bar on a page whose instrument answers from these fields.
struct Bench {
  qint64 maxRate = 2400000000LL;
  qint64 minRate = 10000;
  bool group220 = false;
  int instruments = 1;
  QList<int> ids = {600, 340, 320};  // I2C and the storage buses
  QWidget page;
  LaToolBar* bar = nullptr;

  Bench() {
    bar = new LaToolBar(&page);
    LaToolBarPageQueries q;
    q.maxSampleRate = [this] { return maxRate; };
    q.minSampleRate = [this] { return minRate; };
    q.modelGroup220Or225 = [this] { return group220; };
    q.triggerFirmwareIds = [this] { return ids; };
    q.captureFirmwareIds = [this] { return ids; };
    bar->SetPageQueries(q);
    bar->SetInstrumentCountQuery([this] { return instruments; });
    bar->SetupForPageKind(1);
    bar->SetModelInfo(true, 222, false);
  }
  QList<qint64> Rates() { return bar->SampleRateList(true); }
  QStringList TriggerNames() const {
    QStringList names;
    for (QAction* a : bar->TriggerMenu()->actions())
      if (!a->isSeparator()) names << a->text();
    return names;
  }
  QAction* Trigger(int type) const {
    for (QAction* a : bar->TriggerMenu()->actions())
      if (!a->isSeparator() && a->data().toInt() == type) return a;
    return nullptr;
  }
  void ChooseClockMode(int mode) { bar->ClockModeMenu()->actions().at(mode)->trigger(); }
  int CheckedClockMode() const {
    const QList<QAction*> modes = bar->ClockModeMenu()->actions();
    for (int i = 0; i < modes.size(); ++i)
      if (modes[i]->isChecked()) return i;
    return -1;
  }
};

QList<qint64> TableRates(qint64 upper, qint64 lower) {
  QList<qint64> rates;
  for (int i = 0; LaToolBar::kSampleRateTable[i]; ++i)
    if (LaToolBar::kSampleRateTable[i] <= upper && LaToolBar::kSampleRateTable[i] >= lower)
      rates << LaToolBar::kSampleRateTable[i];
  return rates;
}

TEST(LaToolBarAcquisition, FirstRebuildListsTheDeviceRatesAndSelects200MHz) {
  Bench b;
  EXPECT_EQ(b.Rates(), TableRates(2400000000LL, 10000));
  EXPECT_EQ(b.bar->Form()->bnSampleRate->text(), "200MHz (5ns)");
  EXPECT_EQ(b.bar->SampleRateIndex(), LaToolBar::SampleRateTableIndex(200000000));
  QSignalSpy rate(b.bar, &LaToolBar::sig_SampleRateChanged);
  QAction* fastest = b.bar->SampleRateMenu()->actions().first();
  fastest->trigger();
  ASSERT_EQ(rate.count(), 1);
  EXPECT_EQ(rate[0][0].toLongLong(), 2400000000LL);
  EXPECT_TRUE(b.bar->Form()->bnSampleRate->text().startsWith("2.4GHz ("));
}

struct RuleCase {
  const char* what;
  std::function<void(Bench&)> arrange;
  QList<qint64> rates;
  qint64 selected;
};

TEST(LaToolBarAcquisition, RateMenuRules) {
  const std::vector<RuleCase> cases = {
      {"two instruments cap at 250 MHz", [](Bench& b) { b.instruments = 2; }, TableRates(250000000, 10000),
       200000000},
      {"synchronous mode fixes 333 MHz", [](Bench& b) { b.ChooseClockMode(3); }, {333000000}, 333000000},
      {"synchronous mode of group 220 fixes 400 MHz",
       [](Bench& b) {
         b.group220 = true;
         b.ChooseClockMode(5);
       },
       {400000000},
       400000000},
      {"time stamps replace 5 MHz by 10 MHz",
       [](Bench& b) {
         b.bar->SetSampleRateIndex(LaToolBar::SampleRateTableIndex(5000000));
         b.minRate = 10000000;
       },
       TableRates(2400000000LL, 10000000), 10000000},
      {"a rate above the maximum becomes the highest listed",
       [](Bench& b) {
         b.bar->SetSampleRateIndex(LaToolBar::SampleRateTableIndex(4800000000LL));
         b.maxRate = 2000000000;
       },
       TableRates(2000000000, 10000), 2000000000},
  };
  for (const RuleCase& c : cases) {
    Bench b;
    c.arrange(b);
    QSignalSpy rate(b.bar, &LaToolBar::sig_SampleRateChanged);
    EXPECT_EQ(b.Rates(), c.rates) << c.what;
    // A current rate within the new bounds stays without a new choice.
    const int index = b.bar->SampleRateIndex();
    const qint64 selected =
        rate.isEmpty() ? (index >= 0 ? LaToolBar::kSampleRateTable[index] : 0) : rate.last()[0].toLongLong();
    EXPECT_EQ(selected, c.selected) << c.what;
  }
}

TEST(LaToolBarAcquisition, FixedSyncRateIsReselectedOnEveryRebuild) {
  Bench b;
  b.ChooseClockMode(3);
  QSignalSpy rate(b.bar, &LaToolBar::sig_SampleRateChanged);
  b.bar->RebuildSampleRateMenu();
  b.bar->RebuildSampleRateMenu();
  ASSERT_EQ(rate.count(), 2);
  EXPECT_EQ(rate[1][0].toLongLong(), 333000000);
  EXPECT_EQ(b.bar->SampleRateIndex(), -1);
}

TEST(LaToolBarAcquisition, TwoInstrumentsOfferOnlyTheirTriggersAndFirstClockMode) {
  Bench b;
  b.instruments = 2;
  b.bar->SetModelInfo(true, 222, false);
  EXPECT_EQ(b.TriggerNames(), (QStringList{"Free Run", "Single Level", "External"}));
  b.bar->SampleRateMenu()->actions().first()->trigger();
  const QList<QAction*> modes = b.bar->ClockModeMenu()->actions();
  ASSERT_EQ(modes.size(), 7);
  for (int i = 0; i < modes.size(); ++i) EXPECT_EQ(modes[i]->isEnabled(), i == 0) << i;
}

TEST(LaToolBarAcquisition, TriggerMenuOrdersByRankThenNameAndDisablesUnusableKinds) {
  Bench b;
  b.bar->SetPageQueries([&] {
    LaToolBarPageQueries q;
    q.maxSampleRate = [] { return 2400000000LL; };
    q.triggerFirmwareIds = [] { return QList<int>{600, 640}; };
    q.captureFirmwareIds = [] { return QList<int>{600}; };
    return q;
  }());
  b.bar->RebuildTriggerMenu();
  const QStringList names = b.TriggerNames();
  ASSERT_GE(names.size(), 8);
  EXPECT_EQ(names.mid(0, 3), (QStringList{"Free Run", "Single Level", "Multi Level"}));
  EXPECT_EQ(names.indexOf("Width"), 3) << "Parallel Clause needs its firmware";
  EXPECT_LT(names.indexOf("CAN"), names.indexOf("I2C"));
  EXPECT_FALSE(b.bar->IsTriggerTypeEnabled(8)) << "CAN has no capture firmware";
  EXPECT_TRUE(b.bar->IsTriggerTypeEnabled(9));
  EXPECT_FALSE(b.bar->IsTriggerTypeEnabled(22)) << "not listed";
  EXPECT_TRUE(b.bar->IsTriggerTypeEnabled(49)) << "MCTP over I3C is always offered";
  bool caption = false;
  for (QAction* a : b.bar->TriggerMenu()->actions())
    caption = caption || (a->isSeparator() && a->text() == "Protocol");
  EXPECT_TRUE(caption);
}

TEST(LaToolBarAcquisition, WidthUnderSyncModeReturnsToAsyncWithHint) {
  Bench b;
  b.ChooseClockMode(3);
  QSignalSpy hint(b.bar, &LaToolBar::sig_ShowMsgHintOnWfmArea);
  QSignalSpy clock(b.bar, &LaToolBar::sig_UpdateClkMode);
  QSignalSpy type(b.bar, &LaToolBar::sig_TrigTypeSelected);
  ASSERT_NE(b.Trigger(5), nullptr);
  b.Trigger(5)->trigger();
  EXPECT_EQ(b.CheckedClockMode(), 0);
  ASSERT_EQ(clock.count(), 1);
  EXPECT_EQ(clock[0][0].toInt(), 0);
  ASSERT_EQ(hint.count(), 1);
  EXPECT_EQ(hint[0][0].toString(),
            "Sync. Mode doesn't support current trigger function, changed to Async. Mode!");
  ASSERT_EQ(type.count(), 1);
  EXPECT_EQ(type[0][0].toInt(), 5);
  EXPECT_EQ(b.bar->Form()->bnTrigger->text(), "Trigger\nWidth");
}

TEST(LaToolBarAcquisition, SyncModeWhileI2CSelectsFreeRun) {
  Bench b;
  ASSERT_NE(b.Trigger(9), nullptr);
  b.Trigger(9)->trigger();
  QSignalSpy hint(b.bar, &LaToolBar::sig_ShowMsgHintOnWfmArea);
  QSignalSpy type(b.bar, &LaToolBar::sig_TrigTypeSelected);
  b.ChooseClockMode(3);
  ASSERT_EQ(hint.count(), 1);
  EXPECT_TRUE(hint[0][0].toString().endsWith("changed to Free Run!"));
  ASSERT_EQ(type.count(), 2) << "Free Run is applied twice";
  EXPECT_EQ(type[1][0].toInt(), 0);
  EXPECT_TRUE(b.Trigger(0)->isChecked());
  EXPECT_FALSE(b.Trigger(9)->isEnabled()) << "protocol triggers need an asynchronous mode";
  EXPECT_FALSE(b.bar->Form()->wdExtClkSpeed->isHidden());
}

TEST(LaToolBarAcquisition, CaptureInfoUpdateShowsTheRecordUnlessItCarriesNoRate) {
  Bench b;
  LaTrigRecord record;
  record.Clear();
  record.setTriggerType(2);
  record.setSampleRate(500000000);
  qint32 thresholds[16];
  for (qint32& t : thresholds) t = 900;
  b.bar->on_LaCaptureInfoUpdate(&record, 300, thresholds, 0, 1, 16, true, false);
  EXPECT_EQ(b.bar->Form()->bnSampleRate->text(), "500MHz (2ns)");
  EXPECT_EQ(b.bar->SampleRateIndex(), LaToolBar::SampleRateTableIndex(500000000));
  EXPECT_EQ(b.bar->Form()->bnTrigger->text(), "Trigger\nSingle Level");
  EXPECT_TRUE(b.Trigger(2)->isChecked());
  record.setSampleRate(100000000);
  record.setFlags(0x80);
  b.bar->on_LaCaptureInfoUpdate(&record, 300, thresholds, 4, 1, 16, false, false);
  EXPECT_EQ(b.bar->Form()->bnSampleRate->text(), "500MHz (2ns)");
  EXPECT_EQ(b.CheckedClockMode(), 4);
  // Flag bit 1: the external clock speed is measured.
  record.setFlags(0x2);
  b.bar->on_LaCaptureInfoUpdate(&record, 300, thresholds, 3, 1, 16, false, false);
  EXPECT_FALSE(b.bar->Form()->lbExtClkSpdAuto->isHidden());
  EXPECT_TRUE(b.bar->Form()->spExtClkSpeed->isHidden());
}

TEST(LaToolBarAcquisition, RecordLengthTitlesTheMemoryButton) {
  Bench b;
  b.bar->on_LaRecLengthUpdate("", "16", "");
  EXPECT_EQ(b.bar->Form()->bnLaMemory->text(), "Memory\nLogger - 16CH");
  b.bar->on_LaRecLengthUpdate("250Mb", "", "");
  EXPECT_EQ(b.bar->Form()->bnLaMemory->text(), "Memory\n250Mb");
}

TEST(LaToolBarAcquisition, ExternalClockUnitSetsTheRangeAndEmits) {
  Bench b;
  QSignalSpy speed(b.bar, &LaToolBar::sig_ExtClkSpeedChanged);
  b.bar->on_ExtClkUpdated(2500, 1);
  QDoubleSpinBox* spin = b.bar->Form()->spExtClkSpeed;
  EXPECT_DOUBLE_EQ(spin->maximum(), 500000);
  EXPECT_EQ(spin->decimals(), 3);
  ASSERT_GE(speed.count(), 1);
  EXPECT_DOUBLE_EQ(speed.last()[0].toDouble(), 2500);
  EXPECT_EQ(speed.last()[1].toInt(), 1);
  b.bar->on_ExtClkUpdated(7, 0);
  EXPECT_DOUBLE_EQ(spin->maximum(), 500000000);
  EXPECT_EQ(spin->decimals(), 0);
}

}  // namespace
