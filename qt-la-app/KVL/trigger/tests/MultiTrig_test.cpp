// The multi-level trigger dialog and its state widgets, driven through
// their buttons and menus: rows, their encoding, the sequence clock, the
// layout kept in the record and damaged layouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>

#include "trigger/level/LaChannelTrigger.h"
#include "trigger/level/LaTrigButton.h"
#include "trigger/level/MultiTrigDlg.h"
#include "trigger/level/MultiTrigItem.h"
#include "trigger/level/TrStateWidget.h"
#include "trigger/level/TrigLabelSource.h"
#include "trigger/level/ZqHorTabWidget.h"
#include "trigger/level/ZqPushButton.h"
#include "trigger/record/MultiTrigLayout.h"

namespace {

class Labels : public TrigLabelSource {
 public:
  QVector<TrigLabel> labels{{"CLK", 0, {0}}, {"BUS", 1, {5, 6}}};
  int TrigLabelCount() const override { return labels.size(); }
  TrigLabel TrigLabelAt(int i) const override { return labels.value(i); }
  int TrigChannelLimit() const override { return 0; }
};

// Triggers the entry of the next popup menu that shows, by its text (and
// within a submenu when one is named).
void ChooseInPopup(const QString& text, const QString& submenu = QString(), int attempts = 200) {
  QTimer::singleShot(10, [text, submenu, attempts]() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      if (attempts > 0) ChooseInPopup(text, submenu, attempts - 1);
      return;
    }
    QMenu* target = menu;
    if (!submenu.isEmpty()) {
      for (QAction* a : menu->actions())
        if (a->text() == submenu && a->menu()) target = a->menu();
    }
    for (QAction* a : target->actions()) {
      if (a->text() == text) {
        menu->close();
        a->trigger();
        return;
      }
    }
    menu->close();
  });
}

// Picks a state of a pod button through the button's state menu.
void Choose(LaChannelTrigger* pod, int button, int state) {
  QTest::mouseClick(pod->button(button), Qt::LeftButton);
  pod->stateMenu()->actions().at(state)->trigger();
  pod->stateMenu()->hide();
}

struct Dialog {
  LaTrigRecord record;
  Labels labels;
  std::unique_ptr<MultiTrigDlg> dlg;
  StateClockSetting clock{};

  explicit Dialog(uint64_t rate = 1000000000, int channels = 64) {
    record.ResetDefault();
    record.setSampleRate(rate);
    Open(rate, channels);
  }
  void Open(uint64_t rate, int channels, bool highRate = false) {
    dlg = std::make_unique<MultiTrigDlg>(&record, channels, highRate, nullptr);
    dlg->SetLabelSource(&labels);
    dlg->SetSampleRate(rate);
    dlg->SetHighRateMode(highRate);
    LaTrigBlock block;
    std::memcpy(block.bytes, record.block(), LaTrigBlock::kSize);
    dlg->LoadTrigBlock(&block);
    dlg->LoadPageSettings(reinterpret_cast<TrigPageSettings*>(record.pageSettings()));
    clock.Clear();
    dlg->SetClockRecord(&clock, 0);
    dlg->show();
  }
  QWidget* w(const char* name) { return dlg->findChild<QWidget*>(QString::fromLatin1(name)); }
  QList<MultiTrigItem*> rows() {
    QList<MultiTrigItem*> r;
    for (MultiTrigItem* item : dlg->items())
      if (item->isRow()) r << item;
    return r;
  }
  void addSub(int row, const char* what) {
    ChooseInPopup(QString::fromLatin1(what));
    QTest::mouseClick(rows().at(row)->addButton, Qt::LeftButton);
  }
  bool ok() {
    QTest::mouseClick(w("bnOK"), Qt::LeftButton);
    if (dlg->result() != QDialog::Accepted) return false;
    LaTrigBlock b;
    dlg->GetTrigBlock(&b);
    std::memcpy(record.block(), b.bytes, LaTrigBlock::kSize);
    record.setPassCount(dlg->passCount());
    return true;
  }
  LaTrigBlock block() {
    LaTrigBlock b;
    dlg->GetTrigBlock(&b);
    return b;
  }
};

}  // namespace

TEST(MultiTrigDlg, NeverStoredOpensOnOneLevel) {
  Dialog d;
  ASSERT_EQ(d.rows().size(), 1);
  EXPECT_EQ(d.rows()[0]->label->text(), "   IF");
  EXPECT_EQ(d.rows()[0]->stateButton->text(), "P1");
  EXPECT_EQ(qobject_cast<QComboBox*>(d.w("cbSeqCond"))->currentText(), "Sample Clock");
  EXPECT_EQ(qobject_cast<QPushButton*>(d.w("bnSeqChannel"))->text(), "A0");
  ASSERT_TRUE(d.ok());
  const LaTrigBlock b = d.block();
  EXPECT_EQ(b.word16(48), 1);
  EXPECT_EQ(b.word16(146), 1);
  EXPECT_EQ(b.word16(150), 1);
  EXPECT_EQ(b.bytes[28], 0);
  EXPECT_EQ(b.controlWord(), uint64_t(1) << 63);
  for (int i = 80; i < 144; ++i) ASSERT_EQ(b.bytes[i], 0xFF);
  const uint8_t* layout = d.record.pageSettings();
  EXPECT_EQ(layout[0], 1);
  EXPECT_EQ(layout[1], 1);
  EXPECT_EQ(layout[2], 0);
  EXPECT_EQ(layout[17], 0);
}

TEST(MultiTrigDlg, RowsAreEncodedInOrder) {
  Dialog d;
  d.addSub(0, "Add Then IF");
  QTest::mouseClick(d.w("bnAddNewOrIf"), Qt::LeftButton);
  ASSERT_EQ(d.rows().size(), 3);
  EXPECT_EQ(d.rows()[1]->label->text(), "Then IF");
  EXPECT_EQ(d.rows()[2]->label->text(), "OR IF");
  // P3 waits for channel 2 high; P2 for a rising edge on channel 40.
  d.dlg->SelectState(2);
  Choose(d.dlg->stateWidget(2)->podWidget(0), 2, 1);
  d.dlg->SelectState(1);
  d.dlg->stateWidget(1)->podTabs()->SetCurrentTab(1);
  Choose(d.dlg->stateWidget(1)->podWidget(1), 8, 3);
  ASSERT_TRUE(d.ok());
  const LaTrigBlock b = d.block();
  EXPECT_EQ(b.word16(48), 1);
  EXPECT_EQ(b.word16(50), 2);
  EXPECT_EQ(b.word16(52), 4);
  EXPECT_EQ(b.word16(146), 0b101);
  EXPECT_EQ(b.word16(148), 0b001);
  EXPECT_EQ(b.word16(150), 0b110);
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelValueMask, 2, 2));
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelEnableMask, 2, 2));
  EXPECT_TRUE(b.maskBit(LaTrigBlock::RisingEdgeMask, 1, 40));
  EXPECT_EQ(d.dlg->triggerChannels(), (QList<int>{2, 40}));

  // The rows come back as they were, with their conditions.
  d.Open(1000000000, 64);
  ASSERT_EQ(d.rows().size(), 3);
  EXPECT_EQ(d.rows()[1]->kind, MultiTrigItem::ThenIf);
  EXPECT_EQ(d.rows()[2]->stateButton->text(), "P3");
  EXPECT_EQ(d.dlg->stateWidget(2)->podWidget(0)->buttonState(2), 1);
  // Off-screen (as the controller re-applies it): the stored block.
  MultiTrigDlg offScreen(&d.record, 0, false, nullptr);
  offScreen.SetSampleRate(1000000000);
  LaTrigBlock stored;
  std::memcpy(stored.bytes, d.record.block(), LaTrigBlock::kSize);
  offScreen.LoadTrigBlock(&stored);
  offScreen.LoadPageSettings(reinterpret_cast<TrigPageSettings*>(d.record.pageSettings()));
  LaTrigBlock out;
  offScreen.GetTrigBlock(&out);
  EXPECT_EQ(0, std::memcmp(out.bytes, b.bytes, LaTrigBlock::kSize));
  EXPECT_TRUE(offScreen.triggerChannels().isEmpty());
}

TEST(MultiTrigDlg, CustomFallingOnAChannel) {
  // The sequence clock needs a rate the trigger engine's clock can follow.
  Dialog d(100000000, 64);
  auto* cond = qobject_cast<QComboBox*>(d.w("cbSeqCond"));
  cond->setCurrentIndex(2);
  EXPECT_TRUE(d.w("bnSeqChannel")->isEnabled());
  ChooseInPopup("CH 5", "POD B");
  QTest::mouseClick(d.w("bnSeqChannel"), Qt::LeftButton);
  EXPECT_EQ(qobject_cast<QPushButton*>(d.w("bnSeqChannel"))->text(), "B5");
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.block().bytes[28], 0xA5);
  StateClockSetting clock;
  EXPECT_TRUE(d.dlg->GetClockRecord(&clock));
  EXPECT_EQ(clock.bytes[0], 0);
  EXPECT_EQ(clock.bytes[1], 1);
  EXPECT_EQ(clock.bytes[2], 0);
  EXPECT_EQ(clock.bytes[3], 0);
  EXPECT_EQ(d.record.pageSettings()[33], 2);
  EXPECT_EQ(d.record.pageSettings()[34], 37);

  // The sent block follows the rate: set at 1 GHz, cleared at 3 GHz.
  LaTrigBlock sent = d.block();
  MultiTrigDlg::ApplySequenceMode(sent.bytes, 0, 3000000000ull, &d.record);
  EXPECT_EQ(sent.bytes[28], 0x25);
  MultiTrigDlg::ApplySequenceMode(sent.bytes, 0, 1000000000, &d.record);
  EXPECT_EQ(sent.bytes[28], 0xA5);

  // Above the trigger engine's clock the group is disabled and the stored
  // condition not used; at 2 GHz or more it is hidden.
  d.record.setSampleRate(1000000000);
  d.Open(1000000000, 64);
  EXPECT_FALSE(d.w("gbSequence")->isEnabled());
  EXPECT_EQ(qobject_cast<QComboBox*>(d.w("cbSeqCond"))->currentIndex(), 0);
  d.record.setSampleRate(2000000000);
  d.Open(2000000000, 64);
  EXPECT_TRUE(d.w("gbSequence")->isHidden());
  EXPECT_EQ(qobject_cast<QComboBox*>(d.w("cbSeqCond"))->currentIndex(), 0);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.block().bytes[28], 0);
}

TEST(MultiTrigDlg, DeletingARowFreesItsState) {
  Dialog d;
  QTest::mouseClick(d.w("bnAddNewOrIf"), Qt::LeftButton);
  QTest::mouseClick(d.w("bnAddNewOrIf"), Qt::LeftButton);
  ASSERT_EQ(d.rows().size(), 3);
  QTest::mouseClick(d.rows()[1]->deleteButton, Qt::LeftButton);
  EXPECT_EQ(d.dlg->usedStates(), 0b101);
  QTest::mouseClick(d.w("bnAddNewOrIf"), Qt::LeftButton);
  EXPECT_EQ(d.rows().back()->stateButton->text(), "P2");

  // Deleting the first level relabels the next one "   IF"; a level's
  // first sub-row takes its place.
  d.addSub(1, "Add Next IF");
  QTest::mouseClick(d.rows()[0]->deleteButton, Qt::LeftButton);
  EXPECT_EQ(d.rows()[0]->label->text(), "   IF");
  QTest::mouseClick(d.rows()[0]->deleteButton, Qt::LeftButton);
  EXPECT_EQ(d.rows()[0]->kind, MultiTrigItem::Level);
  EXPECT_EQ(d.rows()[0]->label->text(), "   IF");
  // Until only one state is left, which cannot be deleted.
  while (d.rows().size() > 1) QTest::mouseClick(d.rows()[0]->deleteButton, Qt::LeftButton);
  EXPECT_FALSE(d.rows()[0]->deleteButton->isEnabled());
}

TEST(MultiTrigDlg, SixteenStatesAtMost) {
  Dialog d;
  for (int i = 0; i < 20; ++i) d.dlg->AddLevel(-1);
  EXPECT_EQ(d.rows().size(), 16);
  EXPECT_EQ(d.dlg->usedStates(), 0xFFFF);
  EXPECT_FALSE(d.w("bnAddNewOrIf")->isEnabled());
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.block().word16(150), 0xFFFF);
}

TEST(MultiTrigDlg, DamagedLayoutsOpenOnDefaults) {
  const struct {
    int offset;
    uint8_t value;
  } damage[] = {{17, 16}, {17, 255}, {1, 9}, {1, 2}, {18, 0}, {34, 200}};
  for (const auto& c : damage) {
    Dialog d;
    uint8_t* layout = d.record.pageSettings();
    std::memset(layout, 0, 128);
    layout[0] = 1;
    layout[1] = 1, layout[2] = 2;
    layout[17] = 0, layout[18] = 1;
    layout[c.offset] = c.value;
    d.Open(1000000000, 64);
    ASSERT_EQ(d.rows().size(), 1) << c.offset;
    EXPECT_EQ(d.rows()[0]->state, 0);
    ASSERT_TRUE(d.ok());
  }
}

TEST(TrStateWidget, PodsAndHighRate) {
  LaTrigBlock block;
  block.Reset();
  uint8_t layout[128] = {};
  TrStateWidget forty(0, &block, layout, 40, false, nullptr);
  ASSERT_EQ(forty.podTabs()->count(), 2);
  EXPECT_EQ(forty.podTabs()->title(0), "POD A");
  EXPECT_EQ(forty.podWidget(0)->count(), 32);
  EXPECT_EQ(forty.podWidget(1)->count(), 8);
  EXPECT_EQ(forty.findChild<QLabel*>("lbStateNum")->text(), "P1");

  TrStateWidget high(3, &block, layout, 64, true, nullptr);
  ASSERT_EQ(high.podTabs()->count(), 1);
  EXPECT_EQ(high.podTabs()->title(0), "POD B");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(high.podWidget(0)->button(i)->isEnabled());
  high.pages()->setCurrentIndex(0);
  high.show();
  Choose(high.podWidget(0), 4, 1);
  high.WriteConditions(&block);
  EXPECT_TRUE(block.maskBit(LaTrigBlock::LevelEnableMask, 3, 0));
  EXPECT_TRUE(block.maskBit(LaTrigBlock::LevelValueMask, 3, 0));
  EXPECT_EQ(layout[35 + 3], 0);
}

TEST(TrStateWidget, OneEdgePerStateAndPagesRemembered) {
  LaTrigBlock block;
  block.Reset();
  uint8_t layout[128] = {};
  layout[35 + 2] = 1;
  Labels labels;
  TrStateWidget w(2, &block, layout, 64, false, nullptr);
  w.SetLabelSource(&labels);
  EXPECT_EQ(w.pages()->currentIndex(), 1);  // the stored page
  w.pages()->setCurrentIndex(0);
  w.show();
  Choose(w.podWidget(0), 3, 3);
  w.podTabs()->SetCurrentTab(1);
  Choose(w.podWidget(1), 1, 4);
  EXPECT_EQ(w.podWidget(0)->buttonState(3), 2);
  EXPECT_EQ(w.podWidget(1)->buttonState(1), 4);
  // Channel -> Label -> Channel without edits shows the same buttons.
  w.pages()->setCurrentIndex(1);
  w.pages()->setCurrentIndex(0);
  EXPECT_EQ(w.podWidget(1)->buttonState(1), 4);
  w.WriteConditions(&block);
  EXPECT_TRUE(block.maskBit(LaTrigBlock::FallingEdgeMask, 2, 33));
  EXPECT_FALSE(block.maskBit(LaTrigBlock::RisingEdgeMask, 2, 3));
  QTest::mouseClick(w.findChild<QWidget*>("bnDefault"), Qt::LeftButton);
  w.WriteConditions(&block);
  EXPECT_FALSE(block.anyBitInLevel(LaTrigBlock::FallingEdgeMask, 2));
  EXPECT_FALSE(block.anyBitInLevel(LaTrigBlock::LevelEnableMask, 2));
}
