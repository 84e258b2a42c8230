#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/TriggerClockRate.h"
#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clause/cCnterObjDlg.h"
#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/clause/cTimerObjDlg.h"

namespace {

// A protocol condition without protocol bytes: the state machine alone.
class PlainTrigObj : public cTrigObj {
 public:
  PlainTrigObj(int owner, int index) : cTrigObj(owner, index, KindProtocol) {}
  bool ConvertObj(bool, LaTrigRecord*) override { return true; }
  void ShowEditor(const QRect&, QTabWidget*) override {}
  void HideEditor() override {}
  void ResetValue() override {}
  void UpdateEditor() override {}
};

class PlainClause : public cClauseTrig_Virtual {
 public:
  explicit PlainClause(const LaTrigRecord* r, int groups = 8) : cClauseTrig_Virtual(r, 12, groups, 12) {
    for (int i = 0; i < 8; ++i) AddTrigObj(new PlainTrigObj(i, i));
    AddTrigObj(new cCounterObj(8, 8));
    AddTrigObj(new cCounterObj(9, 9));
    AddTrigObj(new cTimerObj(10));
    AddTrigObj(new cTimerObj(11));
  }
  void SetChannel(int, int) override {}
  int GetChannel(int) override { return -1; }
  bool Convert(bool encode) override {
    ConvertClause(encode, &m_record);
    if (encode) CopyLinkedStates(&m_record);
    return true;
  }
  cCounterObj* counter(int k) { return static_cast<cCounterObj*>(TrigObjAt(8 + k)); }
  cTimerObj* timer(int k) { return static_cast<cTimerObj*>(TrigObjAt(10 + k)); }
  void detachObjects() {
    for (int i = 0; i < 12; ++i) TrigObjAt(i)->setOwnerState(-1);
  }
};

LaTrigRecord ZeroRecord(uint64_t rate = 200000000) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(rate);
  return r;
}

uint16_t Word(const LaTrigRecord& r, int state, int offset = 1) {
  return LeBytes::Get16(r.stateEntry(state) + offset);
}

// Two states: 0 -> 1 on object 0, state 1 fires on object 1.
void BuildTwoStates(PlainClause& m, int stateOneElse) {
  m.detachObjects();
  m.TrigObjAt(0)->setOwnerState(0);
  m.TrigObjAt(1)->setOwnerState(1);
  m.StateAt(0)->next = 1;
  m.StateAt(0)->elseState = 0;
  m.StateAt(1)->next = -1;
  m.StateAt(1)->elseState = stateOneElse;
  m.SetStartAndTriggerState(0, 1);
  m.SetTriggerFlag(1);
}

}  // namespace

TEST(ClauseModel, TwoStateChainEncodesWithLinkedSecondCondition) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  BuildTwoStates(m, 0);
  m.Convert(true);
  const LaTrigRecord& out = m.record();

  EXPECT_EQ(0x01, out.stateEntry(0)[0]);
  EXPECT_EQ(0x3020, Word(out, 0));
  EXPECT_EQ(1, out.stateEntry(0)[6] & 0x0F);
  EXPECT_EQ(0x02, out.stateEntry(1)[0]);
  EXPECT_EQ(0x3200, Word(out, 1));
  EXPECT_EQ(1, out.stateEntry(1)[6] & 0x0F);
  EXPECT_EQ(1, out.bytes[243] & 0x0F);
  EXPECT_EQ(0x01, out.stateEntry(1)[3]) << "second mask from state 0";
  EXPECT_EQ(0x3020, Word(out, 1, 4)) << "second word leads back to state 1";
  EXPECT_EQ(0, out.stateEntry(0)[3]);
}

TEST(ClauseModel, StateWaitingInItselfGetsNoSecondCondition) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  BuildTwoStates(m, 1);
  m.Convert(true);
  EXPECT_EQ(0, m.record().stateEntry(1)[3]);
  EXPECT_EQ(0, Word(m.record(), 1, 4));
  EXPECT_EQ(2, m.record().stateEntry(1)[6] & 0x0F);
}

TEST(ClauseModel, DecodeRestoresLinksFlagsAndActions) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  BuildTwoStates(m, 0);
  m.StateAt(0)->andMode = 1;
  m.timerStarts[0] = 0x101;
  m.timerConditions[1] = 0x302;
  m.counterResets[0] = 0x100;
  m.counterResets[8] = 0x001;
  m.TrigObjAt(8)->setOwnerState(8);
  m.StateAt(8)->next = 0;
  m.StateAt(8)->elseState = 8;
  m.Convert(true);

  LaTrigRecord stored;
  ASSERT_TRUE(m.StoreRecord(&stored));
  PlainClause back(&stored);
  back.Convert(false);
  EXPECT_EQ(1, back.StateAt(0)->next);
  EXPECT_EQ(0, back.StateAt(0)->elseState);
  EXPECT_EQ(-1, back.StateAt(1)->next);
  EXPECT_TRUE(back.TriggerFlagOf(1));
  EXPECT_FALSE(back.TriggerFlagOf(0));
  EXPECT_EQ(1, back.StateAt(0)->andMode);
  EXPECT_EQ(0x101, back.timerStarts[0]);
  EXPECT_EQ(0x302, back.timerConditions[1]);
  EXPECT_EQ(0x100, back.counterResets[0]);
  EXPECT_EQ(0x001, back.counterResets[8]);
  EXPECT_EQ(0, back.StateAt(8)->next);
  EXPECT_EQ(8, back.StateAt(8)->elseState);
  EXPECT_FALSE(back.StoreRecord(nullptr));
  EXPECT_FALSE(back.LoadRecord(nullptr));
}

TEST(ClauseModel, CounterStateEncodesItsShortEntry) {
  LaTrigRecord r = ZeroRecord();
  r.bytes[301] = 0x80;  // reserved bit survives
  PlainClause m(&r);
  m.detachObjects();
  m.TrigObjAt(8)->setOwnerState(8);
  m.StateAt(8)->next = 0;
  m.StateAt(8)->elseState = 8;
  m.SetStartAndTriggerState(0, 5);
  m.Convert(true);
  EXPECT_EQ(0x91, m.record().bytes[300]);
  EXPECT_EQ(0x98, m.record().bytes[301]);
}

TEST(ClauseModel, StatesBeyondTheCounterStatesNeverTouchCounterValues) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  m.detachObjects();
  m.TrigObjAt(9)->setOwnerState(10);
  m.counter(1)->counterEditor()->findChild<QSpinBox*>("spinBox")->setValue(7);
  m.StateAt(10)->next = 3;
  m.Convert(true);
  EXPECT_EQ(6u, m.record().counterValue(1));
  EXPECT_EQ(0u, m.record().counterValue(0)) << "state 10 wrote nothing over the counter values";
}

TEST(ClauseModel, CounterEditorStoresLoopsMinusOne) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  auto* spin = m.counter(0)->counterEditor()->findChild<QSpinBox*>("spinBox");
  ASSERT_NE(nullptr, spin);
  const struct {
    int loops;
    uint32_t stored;
  } cases[] = {{1, 0}, {2, 1}, {32767, 32766}};
  for (const auto& c : cases) {
    spin->setValue(c.loops);
    m.Convert(true);
    EXPECT_EQ(c.stored, m.record().counterValue(0)) << c.loops;
    EXPECT_EQ(1, m.record().resourceEnable() & 1);
  }
  spin->setValue(40000);
  EXPECT_EQ(32767, spin->value()) << "the spin box refuses more than 32767 loops";

  PlainClause back(&m.record());
  back.Convert(false);
  EXPECT_EQ(32767, back.counter(0)->counterEditor()->findChild<QSpinBox*>("spinBox")->value());
}

TEST(ClauseModel, EnableBitOfAPairFollowsTheTimer) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  m.counter(0)->setEnabled(true);
  delete m.timer(0)->editor();  // a timer without editor keeps its own flag
  m.timer(0)->setEnabled(false);
  m.Convert(true);
  EXPECT_EQ(0, m.record().resourceEnable() & 1);
}

TEST(ClauseModel, TimerTicksFollowTheTriggerClock) {
  struct Case {
    uint64_t rate;
    uint64_t ns;
    uint64_t ticks;
    uint64_t decodedNs;
    double step;
  };
  const Case cases[] = {
      {200000000, 1000, 200, 1000, 5.0},
      {100000000, 1000, 100, 1000, 10.0},
      {1000000000, 1000, 250, 1000, 4.0},
      {1200000000, 1000, 300, 1000, 1e9 / 300e6},
      {1000000000, 3, 0, 0, 4.0},  // below one period
      {400000000, 1000, 333, 1000, 1e9 / 333e6},
      {20000000000ull, 2000000000ull, 666000000, 2000000000ull, 1e9 / 333e6},
      {0, 1000000, 10, 1000000, 1e5},
  };
  for (const Case& c : cases) {
    LaTrigRecord r = ZeroRecord(c.rate);
    PlainClause m(&r);
    auto* ed = m.timer(0)->timerEditor()->findChild<QLineEdit*>("edTime");
    ed->setText(QString::number(c.ns));
    m.Convert(true);
    EXPECT_EQ(c.ticks, m.record().timerValue(0)) << c.rate << " Hz, " << c.ns << " ns";
    EXPECT_EQ(1, m.record().resourceEnable() & 1);

    PlainClause back(&m.record());
    back.Convert(false);
    EXPECT_EQ(c.decodedNs, back.timer(0)->value()) << c.rate;
    EXPECT_DOUBLE_EQ(c.step, back.timer(0)->step()) << c.rate;
    back.Convert(true);
    EXPECT_EQ(c.ticks, back.record().timerValue(0)) << c.rate << ": decode then encode is stable";
  }
}

TEST(ClauseModel, TriggerClockRateTable) {
  const struct {
    uint64_t rate, clock;
  } cases[] = {
      {0, 10000},
      {1, 1},
      {200000000, 200000000},
      {250000000, 250000000},
      {500000000, 250000000},
      {600000000, 300000000},
      {400000000, 333000000},
      {10000000000ull, 333000000},
      {9750000000ull, 250000000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clock, TriggerClockRate(c.rate)) << c.rate;
}

TEST(ClauseModel, ButtonTableEntries) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  m.SetButtonEntry(0, true, 2, 0x0005);
  m.SetButtonEntry(1, false, 0, 0);
  m.record().setStateButton(2, int32_t(0x80FF0400u));
  m.record().setStateButton(3, 0x00010001);
  int state = 77, mask = 77;
  EXPECT_TRUE(m.ButtonEntryAt(0, &state, &mask));
  EXPECT_EQ(2, state);
  EXPECT_EQ(5, mask);
  EXPECT_EQ(int32_t(0x80020005u), m.record().stateButton(0));
  state = mask = 77;
  EXPECT_FALSE(m.ButtonEntryAt(1, &state, &mask));
  EXPECT_EQ(77, state) << "-1 leaves the outputs";
  EXPECT_FALSE(m.ButtonEntryAt(2, &state, &mask)) << "timer button";
  EXPECT_FALSE(m.ButtonEntryAt(3, &state, &mask)) << "no valid bit";
  m.ClearButtonTable();
  EXPECT_EQ(0, m.record().stateButton(0));
}

TEST(TimerEditor, UnitsAndTexts) {
  LaTrigRecord r = ZeroRecord();
  PlainClause m(&r);
  cTimerObj* t = m.timer(0);
  auto* ed = t->timerEditor()->findChild<QLineEdit*>("edTime");
  auto* unit = t->timerEditor()->findChild<QPushButton*>("pbTimeUnit");
  ASSERT_TRUE(ed && unit);

  t->setValue(2000000000);
  t->setEnabled(true);
  t->UpdateEditor();
  EXPECT_EQ("2.000000000", ed->text());
  EXPECT_EQ("S", unit->text());
  QTest::mouseClick(unit, Qt::LeftButton);
  EXPECT_EQ("ns", unit->text());
  EXPECT_EQ("2000000000", ed->text());
  EXPECT_EQ(2000000000u, t->value());

  t->setValue(1234);
  t->UpdateEditor();
  EXPECT_EQ("1234", ed->text());
  QTest::mouseClick(unit, Qt::LeftButton);
  EXPECT_EQ("us", unit->text());
  EXPECT_EQ("1.234", ed->text());
  EXPECT_EQ(1234u, t->value());

  t->setValue(777);
  t->setEnabled(false);
  t->UpdateEditor();
  EXPECT_EQ("5", ed->text()) << "a disabled timer shows 5 ns";
  EXPECT_EQ("ns", unit->text());

  EXPECT_EQ(1500000u, cTimerObjDlg::ParseInUnit("1.500000", 2));
  EXPECT_EQ("1.500000", cTimerObjDlg::FormatInUnit(1500000, 2));
  EXPECT_EQ(0u, cTimerObjDlg::ParseInUnit("abc", 0));
}

TEST(TimerEditor, StepLabelsFollowTheClock) {
  LaTrigRecord r = ZeroRecord(1000000000);
  r.setResourceEnable(1);
  r.setTimerValue(0, 250);
  PlainClause m(&r);
  m.Convert(false);
  auto* lbStep = m.timer(0)->timerEditor()->findChild<QLabel*>("lbStep");
  auto* lbMin = m.timer(0)->timerEditor()->findChild<QLabel*>("lbMin");
  EXPECT_EQ("Step 4 ns", lbStep->text());
  EXPECT_EQ("Minimum 12 ns", lbMin->text());

  LaTrigRecord r3 = ZeroRecord(600000000);
  PlainClause m3(&r3);
  m3.Convert(false);
  EXPECT_EQ("Step 3.33 ns", m3.timer(0)->timerEditor()->findChild<QLabel*>("lbStep")->text());
  EXPECT_EQ("Minimum 10 ns", m3.timer(0)->timerEditor()->findChild<QLabel*>("lbMin")->text());
}
