// The Parallel Clause editor driven through its widgets: condition rows,
// branches, states and the dialog's status, samples and limits.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ModalDriver.h"
#include "trigger/clauseui/TriggerResources.h"
#include "trigger/record/ClauseSampleFile.h"
#include "trigger/record/ClauseSettingData.h"
#include "trigger/statemachine/ClauseDialogLink.h"
#include "trigger/statemachine/ClauseSettingDlg.h"
#include "trigger/statemachine/ClauseState.h"
#include "trigger/statemachine/IFComponent.h"
#include "trigger/statemachine/IFContainer.h"

namespace {

QVector<ClauseLabel> Labels() {
  QVector<ClauseLabel> v;
  for (int c = 0; c < 64; ++c)
    v.append({QByteArray("CH-") + QByteArray::number(c).rightJustified(2, '0'), 0, {c}});
  v.append({"Bus_[A7:A0]", 1, {0, 1, 2, 3, 4, 5, 6, 7}});
  v.append({"Bus_[A8:A1]", 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  v.append({"NIBBLE", 1, {0, 1, 2, 3}});
  return v;
}

ClauseConditionRecord Cond(const char* name, int compare, int64_t value, int64_t mask = 0, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = name;
  c.compare = compare;
  c.value = value;
  c.mask = mask;
  c.joiner = joiner;
  c.sourceId = 0;
  return c;
}

// A trigger of `states` states whose IFs trigger from the last one and go
// to `gotoTarget` otherwise (-1: Auto).
QByteArray Clause(int states, int gotoTarget = -1) {
  ClauseSettingData d;
  d.resources.flags = 0x0F;
  for (auto& v : d.resources.values) v = 100;
  for (int s = 0; s < states; ++s) {
    ClauseStateRecord sr;
    sr.branchCount = 1;
    d.states.append(sr);
    ClauseBranchRecord b;
    b.conditionCount = 1;
    b.next = gotoTarget >= 0 ? gotoTarget : ClauseNext::kAuto;
    d.branches.append(b);
    d.conditions.append(Cond("CH-00", kCompareEdge, 0));
  }
  return d.Serialize();
}

bool Load(ClauseSettingDlg& d, const QByteArray& bytes, bool append = false) {
  return d.LoadClauseData(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), append);
}

class ParallelClauseEditor : public ::testing::Test {
 protected:
  void SetUp() override { InitTriggerResources(); }
  void TearDown() override { SetCurrentClauseDialog(nullptr); }
};

}  // namespace

TEST_F(ParallelClauseEditor, ConditionRowRecords) {
  const QList<int> bits{1, 4};
  struct Case {
    const char* what;
    int item;     // 0 Anything, 1.. labels
    int compare;  // cbCmpTypeEdge index
    int edge;
    const char* text;
    int64_t value, mask;
  } const cases[] = {
      {"10X0 on a 4-bit label", 2, 0, 0, "10X0b", 8, 13},
      {"falling edge", 1, 4, 1, "", 1, 0},
      {"Anything", 0, 0, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    IFComponent row(0, {"CH-00", "NIBBLE"}, &bits);
    row.cbConditionSel->setCurrentIndex(c.item);
    row.cbCmpTypeEdge->setCurrentIndex(c.compare);
    row.cbEdgeSel->setCurrentIndex(c.edge);
    if (*c.text) row.edT1->setText(c.text);
    QList<ClauseConditionRecord> out;
    row.GetCondition(&out);
    ASSERT_EQ(out.size(), 1) << c.what;
    EXPECT_EQ(out[0].value, c.value) << c.what;
    EXPECT_EQ(out[0].mask, c.mask) << c.what;
    EXPECT_EQ(out[0].compare, c.item == 0 ? 0 : c.compare) << c.what;
  }

  // Unknown names come back red with id -1 and their width from the mask;
  // timer/counter records restore by id.
  IFComponent row(3, {"CH-00"}, &bits);
  row.SetCondition(Cond("GONE", kCompareEqual, 0x5, 0x1FF));
  EXPECT_EQ(row.cbConditionSel->currentText(), QStringLiteral("GONE"));
  EXPECT_EQ(row.cbConditionSel->currentData().toInt(), -1);
  QList<ClauseConditionRecord> back;
  row.GetCondition(&back);
  EXPECT_EQ(back[0].value, 0x5);
  // Written back over 64 bits: the restored 32 bits keep their care mask.
  EXPECT_EQ(back[0].mask & 0xFFFFFFFF, 0x1FF);
  ClauseConditionRecord timer;
  timer.sourceName = "renamed";
  timer.sourceId = IFComponent::ConditionTimerCounter + 2;
  row.SetCondition(timer);
  EXPECT_EQ(row.cbConditionSel->currentText(), QStringLiteral("Timer/Counter 2"));
}

TEST_F(ParallelClauseEditor, BranchBracketsAndPresentTimeLimits) {
  const QStringList names{"CH-00"};
  const QList<int> bits{1};
  IFContainer branch(&names, &bits, 0, nullptr);
  EXPECT_FALSE(branch.Rows()[0]->bnDel->isVisibleTo(&branch));
  QTest::mouseClick(branch.bnAddCondition, Qt::LeftButton);
  QTest::mouseClick(branch.bnAddCondition, Qt::LeftButton);
  ASSERT_EQ(branch.Rows().size(), 3);
  branch.Rows()[1]->cbAndOr->setCurrentIndex(1);  // a OR b AND c
  EXPECT_EQ(branch.Rows()[0]->BracketMode(), 3);
  EXPECT_EQ(branch.Rows()[1]->BracketMode(), 0);
  EXPECT_EQ(branch.Rows()[2]->BracketMode(), 2);
  EXPECT_TRUE(branch.Rows()[2]->ConditionText().endsWith(')'));
  branch.Rows()[1]->cbAndOr->setCurrentIndex(0);
  for (IFComponent* r : branch.Rows()) EXPECT_EQ(r->BracketMode(), 3);

  // Outside a dialog: 200 MHz, no states ("Auto (Goto Next)").
  EXPECT_EQ(branch.cbSingleAction->itemText(0), QStringLiteral("Auto (Goto Next)"));
  branch.cbOccurSel->setCurrentIndex(1);
  struct Time {
    double value;
    int unit;
    bool red;
  } const times[] = {{0, 0, false}, {3, 0, true}, {5, 0, false}, {83.886, 2, false}, {83.887, 2, true}};
  for (const Time& t : times) {
    branch.cbOccurTimeUnit->setCurrentIndex(t.unit);
    branch.spOccurTime->setValue(t.value);
    branch.RefreshRows();
    EXPECT_EQ(!branch.spOccurTime->styleSheet().isEmpty(), t.red) << t.value << " unit " << t.unit;
  }

  // Start and stop exclude each other; reset stands alone; Clear All clears.
  QList<QAction*> a = branch.Actions();
  a[0]->setChecked(true);
  a[2]->setChecked(true);
  a[1]->setChecked(true);
  branch.onActionMenuTriggered(a[1]);
  EXPECT_FALSE(a[0]->isChecked());
  EXPECT_TRUE(a[2]->isChecked());
  EXPECT_EQ(branch.ActionBits(), 0x6);
  branch.onActionMenuTriggered(a.last());
  EXPECT_EQ(branch.ActionBits(), 0);
}

TEST_F(ParallelClauseEditor, StatesBranchesAndDescriptions) {
  ClauseSettingDlg dlg(Labels(), 200000000, 64, false, false);
  ClauseState* s = dlg.States()[0];
  EXPECT_EQ(s->Branches()[0]->cbSingleAction->itemText(0), QStringLiteral("Auto (Set Triggered)"));
  QTest::mouseClick(s->bnAddElse, Qt::LeftButton);
  EXPECT_FALSE(s->bnAddElse->isEnabled());
  QTest::mouseClick(s->bnAddElseIf, Qt::LeftButton);
  ASSERT_EQ(s->Branches().size(), 3);
  EXPECT_EQ(s->Branches()[1]->BranchKind(), 1);
  EXPECT_EQ(s->Branches()[2]->BranchKind(), 2);
  QTest::mouseClick(s->bnAddElseIf, Qt::LeftButton);
  EXPECT_FALSE(s->bnAddElseIf->isEnabled());
  EXPECT_EQ(s->Branches()[3]->BranchKind(), 2);

  dlg.AddState();
  EXPECT_EQ(s->Branches()[0]->cbSingleAction->itemText(0), QStringLiteral("Auto (Goto Next)"));
  EXPECT_EQ(dlg.States()[1]->Branches()[0]->cbSingleAction->itemText(0),
            QStringLiteral("Auto (Set Triggered)"));

  // A 128-byte description is stored as its first 127 bytes.
  dlg.States()[1]->edDescription->setMaxLength(200);
  dlg.States()[1]->edDescription->setText(QString(128, 'd'));
  ClauseSettingData d;
  ASSERT_TRUE(ClauseSettingData::Parse(dlg.SerializeClause(), &d));
  EXPECT_EQ(d.states[1].description.size(), 127);
  EXPECT_EQ(d.states.size(), 2);
  EXPECT_EQ(d.branches.size(), 5);
}

TEST_F(ParallelClauseEditor, SamplesLoadAndSerializeAgain) {
  ClauseSettingDlg dlg(Labels(), 200000000, 64, false, false);
  ASSERT_EQ(dlg.lwSample->count(), 10);
  EXPECT_EQ(dlg.lwSample->item(5)->text(), QStringLiteral("Edges Too Close"));
  const auto samples = ClauseSampleFile::BuiltInSamples();
  for (int i = 0; i < samples.size(); ++i) {
    ASSERT_TRUE(Load(dlg, samples[i].data)) << i;
    const QByteArray once = dlg.SerializeClause();
    EXPECT_EQ(once.size(), samples[i].data.size()) << i;
    ASSERT_TRUE(Load(dlg, once));
    EXPECT_EQ(dlg.SerializeClause(), once) << i;
  }
  EXPECT_FALSE(dlg.LoadClauseData(nullptr, 10, false));
  const QByteArray bad = samples[0].data.left(100);
  EXPECT_FALSE(Load(dlg, bad));
}

TEST_F(ParallelClauseEditor, RateLimitsStatesAndSlots) {
  ClauseSettingDlg slow(Labels(), 500000000, 64, false, false);
  ASSERT_TRUE(Load(slow, Clause(12)));
  EXPECT_EQ(slow.States().size(), 8);
  EXPECT_FALSE(slow.bnAddState->isEnabled());

  ClauseSettingDlg fast(Labels(), 2000000000, 64, false, false);
  ClauseSettingData d;
  ClauseStateRecord sr;
  sr.branchCount = 1;
  d.states.append(sr);
  ClauseBranchRecord b;
  b.conditionCount = 17;
  d.branches.append(b);
  for (int c = 0; c < 17; ++c) d.conditions.append(Cond(Labels()[c].name.constData(), kCompareEdge, 0, 0, 1));
  ASSERT_TRUE(Load(fast, d.Serialize()));
  EXPECT_EQ(fast.lbEvPod[0]->text(), QStringLiteral("Slot A x -1"));
  EXPECT_TRUE(fast.lbEvPod[0]->styleSheet().contains("255, 0, 0"));
  EXPECT_FALSE(fast.bnOK->isEnabled());

  // Above 300 MHz a timer/counter condition is refused on OK.
  ClauseSettingDlg timer(Labels(), 500000000, 64, false, false);
  d.branches[0].conditionCount = 1;
  d.conditions = {ClauseConditionRecord()};
  d.conditions[0].sourceName = "Timer/Counter 0";
  d.conditions[0].sourceId = ClauseSource::kTimerCounter0;
  ASSERT_TRUE(Load(timer, d.Serialize()));
  EXPECT_TRUE(timer.lbTimerUnavailable->isVisibleTo(&timer));
  ClickWhenModalShown(QStringLiteral("OK"));
  timer.on_bnOK_clicked();
  EXPECT_EQ(timer.result(), int(QDialog::Rejected));
}

TEST_F(ParallelClauseEditor, GotoTargetsFollowStateMoves) {
  ClauseSettingDlg dlg(Labels(), 200000000, 64, false, false);
  ASSERT_TRUE(Load(dlg, Clause(3, 2)));
  dlg.AddStateAt(1);
  ASSERT_EQ(dlg.States().size(), 4);
  EXPECT_EQ(dlg.States()[0]->Branches()[0]->cbSingleAction->currentData().toInt(), 3);

  dlg.MoveState(0, 1);
  EXPECT_EQ(dlg.States()[1]->Branches()[0]->cbSingleAction->currentData().toInt(), 3);

  ClauseSettingDlg bad(Labels(), 200000000, 64, false, false);
  ASSERT_TRUE(Load(bad, Clause(3, 5)));
  // The last state's IF goes to state 5 too, so no branch triggers; make it trigger.
  bad.States()[2]->Branches()[0]->cbSingleAction->setCurrentIndex(0);
  bad.UpdateStatus();
  EXPECT_TRUE(bad.lbStateNumWarning->isVisibleTo(&bad));
  EXPECT_EQ(bad.lbStateNumWarning->text(), QStringLiteral("Invalid Goto Branch Setting!"));
}

TEST_F(ParallelClauseEditor, EnterNeverClosesAndTheLinkIsDroppedWithTheDialog) {
  {
    ClauseSettingDlg dlg(Labels(), 200000000, 64, false, false);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Enter);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(FindClauseDialog(nullptr), &dlg);
    EXPECT_EQ(ClauseSampleRate(), 200000000u);
  }
  EXPECT_EQ(FindClauseDialog(nullptr), nullptr);
  EXPECT_EQ(ClauseSampleRate(), kClauseDefaultSampleRate);
  EXPECT_EQ(PreformattedHtml(QString(), QStringLiteral("Arial")),
            QStringLiteral("<pre><span style=\" font-family:'Arial';\"></span></pre>"));
}
