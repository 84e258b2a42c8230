// The page base of the protocol triggers and its clause editor, through a
// page of a made-up bus: shown and off-screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "FakeDecodeSource.h"
#include "TestBusTrigger.h"
#include "trigger/clauseui/ClauseAdvSetting.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqClosableBtn.h"
#include "trigger/clauseui/cZqTabCtrl.h"
#include "trigger/protocol/GetDecoderSettingDlg.h"

namespace {

LaTrigRecord ZeroRecord(uint64_t rate = 200000000) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(rate);
  return r;
}

void Enter(QWidget* w) {
  QEvent e(QEvent::Enter);
  QApplication::sendEvent(w, &e);
}

// A click on a state button as a person makes it: the mouse enters, then
// presses and releases left of the close strip.
void ClickButton(cClauseObjBtn* b) {
  Enter(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, b->height() / 2));
}

QVector<QString> ShownTexts(const VirtualClauseTrig_UI& page) {
  QVector<QString> texts;
  for (int i = 0; i < page.ButtonsInUse(); ++i) texts << page.ButtonAt(i)->text();
  return texts;
}

}  // namespace

TEST(ProtocolTriggerPage, DefaultTriggerIsStoredWithItsStateButton) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.ClearTrigger();
  page.SaveStateButtons();
  EXPECT_EQ(uint32_t(r.stateButton(0)), 0x80000001u);
  EXPECT_EQ(r.stateButton(1), 0);
  EXPECT_EQ(r.clause()[LaTrigRecord::kClauseStartState] & 0x0F, 1);
  EXPECT_EQ(r.stateEntry(0)[0], 0x01);
  EXPECT_EQ(LeBytes::Get16(r.stateEntry(0) + 1), 0x3200);  // trigger, no next state
  EXPECT_EQ(r.stateEntry(0)[6] & 0x0F, 1);                 // falls back to itself
  EXPECT_EQ(r.flags() & 1u, 1u);
  EXPECT_EQ(r.kind(), 100);
  EXPECT_EQ(r.passCount(), 0);
  EXPECT_EQ(r.rateStamp(), 200000000u);

  // A page opened later on the record shows the stored trigger.
  TestBusTrigger again(&r, nullptr);
  ASSERT_EQ(again.ButtonsInUse(), 1);
  EXPECT_EQ(again.ButtonAt(0)->text(), "State 1");
  EXPECT_TRUE(again.ButtonAt(0)->triggerFlag);
}

TEST(ProtocolTriggerPage, StampRecordRateCopiesTheRateOnlyWhenNotLoading) {
  LaTrigRecord r = ZeroRecord(500000000);
  r.setRateStamp(7);
  TestBusTrigger page(&r, nullptr);
  LaTrigRecord other = ZeroRecord(123);
  other.setRateStamp(9);
  page.StampRecordRate(true, &other);
  EXPECT_EQ(other.rateStamp(), 9u);
  page.StampRecordRate(false, &other);
  EXPECT_EQ(other.rateStamp(), 123u);
}

TEST(ProtocolTriggerPage, DecodersAreFoundByKindAndExactName) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  unsigned char config[TrigDecodeSource::kDecoderConfigSize];
  std::memset(config, 0xEE, sizeof config);
  EXPECT_FALSE(page.HasDecoder("SPI"));  // no source
  EXPECT_FALSE(page.FetchDecoderSettings("SPI", config));
  FakeDecodeSource source;
  source.entries = {{"A", 1, "SPI"}, {"B", 2, "spi"}};
  page.SetDecodeSource(&source);
  EXPECT_FALSE(page.HasDecoder("SPI"));
  EXPECT_FALSE(page.FetchDecoderSettings("SPI", config));
  EXPECT_EQ(config[0], 0xEE);
  source.entries << TrigDecoderEntry{"C", 2, "SPI"};
  EXPECT_TRUE(page.HasDecoder("SPI"));
  // One decoder: its settings without asking, from the first entry that
  // carries the name (here the bus label A, which comes first).
  EXPECT_TRUE(page.FetchDecoderSettings("SPI", config));
  EXPECT_EQ(config[0], 1);
}

TEST(ProtocolTriggerPage, PickerListsTheDecodersAndCopiesTheChosenOne) {
  FakeDecodeSource source;
  source.entries = {{"Z", 1, "SPI"}, {"A", 2, "SPI"}, {"I", 2, "I2C"}, {"B", 2, "SPI"}};
  GetDecoderSettingDlg dlg("SPI", &source);
  EXPECT_EQ(dlg.windowTitle(), "Synchronize Settings From Decoder");
  ASSERT_EQ(dlg.table()->model()->rowCount(), 2);
  EXPECT_EQ(dlg.table()->model()->index(1, 0).data().toString(), "B");
  EXPECT_EQ(GetDecoderSettingDlg::CountMatchingDecoders("SPI", &source), 2);
  unsigned char config[TrigDecodeSource::kDecoderConfigSize];
  // Nothing chosen: the first entry carrying the name, whatever its kind.
  ASSERT_TRUE(dlg.GetSelectedDecoderSettings(config));
  EXPECT_EQ(config[0], 1);
  dlg.table()->selectRow(1);
  ASSERT_TRUE(dlg.GetSelectedDecoderSettings(config));
  EXPECT_EQ(config[100], 4);
  source.entries.clear();
  std::memset(config, 0x55, sizeof config);
  EXPECT_FALSE(dlg.GetSelectedDecoderSettings(config));
  EXPECT_EQ(config[0], 0x55);
}

TEST(ProtocolTriggerPage, SeveralDecodersAskWhichOneToTake) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  FakeDecodeSource source;
  source.entries = {{"A", 2, "SPI"}, {"B", 2, "SPI"}};
  page.SetDecodeSource(&source);
  unsigned char config[TrigDecodeSource::kDecoderConfigSize];
  for (bool ok : {false, true}) {
    std::memset(config, 0x55, sizeof config);
    int rows = 0;
    QTimer::singleShot(0, [&rows, ok] {
      auto* dlg = qobject_cast<GetDecoderSettingDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      rows = dlg->table()->model()->rowCount();
      dlg->table()->selectRow(1);
      QTest::mouseClick(dlg->findChild<QPushButton*>(ok ? "bnOK" : "bnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(page.FetchDecoderSettings("SPI", config), ok);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(config[0], ok ? 2 : 0x55);  // label B's configuration, or nothing
  }
}

TEST(ProtocolTriggerPage, AFlaggedWatchedEditDisablesOk) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  ASSERT_TRUE(page.bnOK->isEnabled());
  page.Condition(0)->edit->setText("1FFh");
  EXPECT_FALSE(page.bnOK->isEnabled());
  page.Condition(1)->edit->setText("12h");
  EXPECT_FALSE(page.bnOK->isEnabled());
  page.Condition(0)->edit->setText("12h");
  EXPECT_TRUE(page.bnOK->isEnabled());
  page.Condition(1)->edit->setText("XX1h");
  EXPECT_FALSE(page.bnOK->isEnabled());
  // Every edit is followed, however many a page watches: an I2C page has
  // forty pattern edits.
  QObject extra[40];
  for (QObject& o : extra) page.onEditValueErr(&o, false);
  page.Condition(1)->edit->setText("1h");
  EXPECT_TRUE(page.bnOK->isEnabled());
  page.onEditValueErr(&extra[39], true);
  EXPECT_FALSE(page.bnOK->isEnabled());
  page.onEditValueErr(&extra[39], false);
  EXPECT_TRUE(page.bnOK->isEnabled());
}

TEST(ProtocolTriggerPage, ShownAndOffScreenPagesGiveTheSameImage) {
  LaTrigRecord shownRecord = ZeroRecord(100000000);
  LaTrigRecord offRecord = shownRecord;
  {
    QWidget parent;
    TestBusTrigger page(&shownRecord, &parent);
    page.SetHighRateMode(false);
    QTimer::singleShot(0, &page, [&page] { QTest::mouseClick(page.bnOK, Qt::LeftButton); });
    ASSERT_EQ(page.exec(), QDialog::Accepted);
  }
  {
    TestBusTrigger page(&offRecord, nullptr);
    page.ClearTrigger();
    page.SaveStateButtons();
  }
  EXPECT_EQ(std::memcmp(shownRecord.bytes, offRecord.bytes, LaTrigRecord::kSize), 0);
  TestBusTrigger a(&shownRecord, nullptr);
  TestBusTrigger b(&offRecord, nullptr);
  std::unique_ptr<uint8_t[]> ia(a.BuildCmd());
  std::unique_ptr<uint8_t[]> ib(b.BuildCmd());
  EXPECT_EQ(std::memcmp(ia.get(), ib.get(), TestBusTrigger::kCmdLength), 0);
  EXPECT_EQ(ia[8], 0);
  EXPECT_EQ(ia[9], 1);
  EXPECT_EQ(a.UsedChannels(), (QList<int>{0, 1}));
}

TEST(ProtocolTriggerPage, CancelLeavesTheRecordAlone) {
  LaTrigRecord r = ZeroRecord();
  const LaTrigRecord before = r;
  TestBusTrigger page(&r, nullptr);
  page.OnBnClickedBnAddstate();
  QTimer::singleShot(0, &page, [&page] { QTest::mouseClick(page.bnCancel, Qt::LeftButton); });
  EXPECT_EQ(page.exec(), QDialog::Rejected);
  EXPECT_EQ(std::memcmp(r.bytes, before.bytes, LaTrigRecord::kSize), 0);
}

TEST(ClauseEditor, ClearTriggerLeavesOneSelfLinkedTriggerState) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.OnBnClickedBnAddstate();
  page.OnBnClickedBnAddcnter();
  page.ClearTrigger();
  ASSERT_EQ(page.ButtonsInUse(), 1);
  cClauseObjBtn* b = page.ButtonAt(0);
  EXPECT_EQ(b->text(), "State 1");
  EXPECT_EQ(b->StateNumber(), 0);
  EXPECT_EQ(b->ObjectCount(), 1);
  EXPECT_EQ(b->ObjectAt(0), 0);
  EXPECT_EQ(b->link, 0);
  EXPECT_TRUE(b->triggerFlag);
  EXPECT_EQ(page.CountersUsed(), 0);
  EXPECT_EQ(page.AddStateButton()->text(), "State x 7");
  EXPECT_EQ(page.AddCounterButton()->text(), "Counter x 2");
}

TEST(ClauseEditor, DeletedStateNumberIsReusedByTheNextState) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.show();
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  ASSERT_EQ(ShownTexts(page), (QVector<QString>{"State 1", "State 2", "State 3"}));
  // The close strip of "State 2".
  cClauseObjBtn* second = page.ButtonAt(1);
  Enter(second);
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 5, 5));
  EXPECT_EQ(ShownTexts(page), (QVector<QString>{"State 1", "State 3"}));
  EXPECT_EQ(page.ButtonAt(1)->link, 1);  // still linked to itself after moving up
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  EXPECT_EQ(ShownTexts(page), (QVector<QString>{"State 1", "State 3", "State 2"}));
  EXPECT_EQ(page.ButtonAt(2)->StateNumber(), 1);
  EXPECT_EQ(page.ButtonAt(2)->link, 2);
  EXPECT_FALSE(page.ButtonAt(3)->isVisible());
}

TEST(ClauseEditor, FourEventPageRunsOutOfStates) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr, 4);
  for (int i = 0; i < 5; ++i) page.OnBnClickedBnAddstate();
  EXPECT_EQ(page.ButtonsInUse(), 4);
  EXPECT_EQ(page.AddStateButton()->text(), "State x 0");
  EXPECT_FALSE(page.AddStateButton()->isEnabled());
  EXPECT_FALSE(page.TabCornerButton()->isEnabled());
}

TEST(ClauseEditor, LinksTriggersAndCountersReachTheClause) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.show();
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  QSignalSpy collect(&page, &VirtualClauseTrig_UI::sig_CollectUIData);
  // Link "State 3" back to "State 1", and move the trigger to "State 3".
  ClickButton(page.ButtonAt(2));
  EXPECT_EQ(page.SelectedPosition(), 2);
  ClickButton(page.ButtonAt(0));
  EXPECT_EQ(page.ButtonAt(2)->link, 0);
  EXPECT_EQ(page.SelectedPosition(), -1);
  QTest::mouseClick(page.TriggerButton(), Qt::LeftButton, {},
                    QPoint(page.TriggerButton()->width() - 6, 5));  // the cross clears all
  EXPECT_FALSE(page.ButtonAt(0)->triggerFlag);
  ClickButton(page.ButtonAt(2));
  QTest::mouseClick(page.TriggerButton(), Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_TRUE(page.ButtonAt(2)->triggerFlag);
  EXPECT_EQ(collect.count(), 3);
  // A counter state after it, and an event added to "State 1" with AND.
  QTest::mouseClick(page.AddCounterButton(), Qt::LeftButton);
  Enter(page.ButtonAt(0));
  EXPECT_EQ(page.CurrentPosition(), 0);
  EXPECT_EQ(page.ObjectGroup()->title(), "State 1");
  QTest::mouseClick(page.TabCornerButton(), Qt::LeftButton);
  EXPECT_EQ(page.ButtonAt(0)->ObjectMask(), 0x09);
  EXPECT_EQ(page.ObjectTabs()->count(), 2);
  page.LogicAndButton()->click();
  QTest::mouseClick(page.bnOK, Qt::LeftButton);

  EXPECT_EQ(uint32_t(r.stateButton(0)), 0x80000009u);
  EXPECT_EQ(uint32_t(r.stateButton(1)), 0x80010002u);
  EXPECT_EQ(uint32_t(r.stateButton(2)), 0x80020004u);
  EXPECT_EQ(uint32_t(r.stateButton(3)), 0x80080100u);
  EXPECT_EQ(r.stateEntry(0)[0], 0x09);
  EXPECT_EQ(LeBytes::Get16(r.stateEntry(0) + 1), 0x3120);           // AND, next state 1
  EXPECT_EQ(LeBytes::Get16(r.stateEntry(2) + 1) & 0x02F0, 0x0290);  // trigger, next is counter 8
  EXPECT_EQ(r.stateEntry(2)[6] & 0x0F, 1);                          // False goes to state 0
  EXPECT_EQ(r.counterStateEntry(0)[1] & 0x18, 0x18);

  // Reopened, the page shows the same buttons and links.
  TestBusTrigger again(&r, nullptr);
  EXPECT_EQ(ShownTexts(again), (QVector<QString>{"State 1", "State 2", "State 3", "Counter 1"}));
  EXPECT_EQ(again.ButtonAt(2)->link, 0);
  EXPECT_EQ(again.ButtonAt(1)->link, 1);
  EXPECT_TRUE(again.ButtonAt(2)->triggerFlag);
  EXPECT_EQ(again.ButtonAt(0)->AndFlag(), 1);
}

TEST(ClauseEditor, AdvancedSettingGoesIntoTheStateWord) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.show();
  Enter(page.ButtonAt(0));
  ASSERT_TRUE(page.AdvSettingButton()->isEnabled());
  const int width = page.width();
  QTest::mouseClick(page.AdvSettingButton(), Qt::LeftButton);
  EXPECT_TRUE(page.AdvSettingPanel()->isVisible());
  EXPECT_EQ(page.AdvSettingButton()->text(), "<< Advanced Setting");
  page.onAdvSettingUpdate(3, 2, 15);
  EXPECT_EQ(page.ButtonAt(0)->Timer1Code(), 3);
  EXPECT_EQ(page.ButtonAt(0)->Timer2Code(), 2);
  QTest::mouseClick(page.AdvSettingButton(), Qt::LeftButton);
  EXPECT_EQ(page.width(), width);
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  EXPECT_EQ(LeBytes::Get16(r.stateEntry(0) + 1) & 0xCC0F, 0xCC0B);
  // Timer buttons have no advanced setting.
  Enter(page.ButtonAt(10));
  EXPECT_FALSE(page.AdvSettingButton()->isEnabled());
  EXPECT_EQ(page.ObjectGroup()->title(), "Timer 1");
  EXPECT_EQ(page.ObjectTabs()->tabText(0), "Timer Setting");
}

TEST(ClauseEditor, DiagramPaintsTheLinksWhereTheyBelong) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.show();
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  QTest::mouseClick(page.AddStateButton(), Qt::LeftButton);
  ClickButton(page.ButtonAt(2));
  ClickButton(page.ButtonAt(0));
  ASSERT_EQ(page.ButtonAt(2)->link, 0);
  Enter(page.ButtonAt(1));
  const QImage image = page.grab().toImage();
  if (qEnvironmentVariableIsSet("QRX_TRIGGER_PAGE_PNG"))
    image.save(qEnvironmentVariable("QRX_TRIGGER_PAGE_PNG"));
  const QPoint area = page.StateArea()->mapTo(&page, QPoint(0, 0));
  const QRect b0 = page.ButtonAt(0)->geometry().translated(area);
  const QRect b1 = page.ButtonAt(1)->geometry().translated(area);
  const QColor green(0, 125, 0);
  // The False link from position 2 runs 16 pixels left of the buttons.
  const int x = b0.left() - VirtualClauseTrig_UI::FalseLinkOffset(2);
  EXPECT_EQ(x, b0.left() - 16);
  EXPECT_EQ(image.pixelColor(x, b1.center().y()), green);
  EXPECT_NE(image.pixelColor(b0.left() - 8, b1.center().y()), green);
  EXPECT_NE(image.pixelColor(b0.right() + 17, b1.center().y()), green);
  // The True arrow between the first two buttons.
  EXPECT_EQ(image.pixelColor(b0.center().x(), (b0.bottom() + b1.top()) / 2), QColor(0, 0, 255));
  // The Trigger arrow leaves the first state (the only trigger state) to the right.
  EXPECT_EQ(image.pixelColor(b0.right() + 4, b0.center().y()), QColor(200, 0, 0));
}

TEST(ClauseEditor, ClosingAnEventTabFreesItsObject) {
  LaTrigRecord r = ZeroRecord();
  TestBusTrigger page(&r, nullptr);
  page.show();
  Enter(page.ButtonAt(0));
  QTest::mouseClick(page.TabCornerButton(), Qt::LeftButton);
  QTest::mouseClick(page.TabCornerButton(), Qt::LeftButton);
  ASSERT_EQ(page.ButtonAt(0)->ObjectCount(), 3);
  EXPECT_EQ(page.EventsUsed(), 3);
  EXPECT_EQ(page.ObjectTabs()->tabText(1), "Event 2   ");
  auto* close = qobject_cast<QToolButton*>(page.ObjectTabs()->tabBar()->tabButton(1, QTabBar::RightSide));
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_EQ(page.ButtonAt(0)->ObjectCount(), 2);
  EXPECT_EQ(page.ButtonAt(0)->ObjectMask(), 0x05);
  EXPECT_EQ(page.EventsUsed(), 2);
  EXPECT_EQ(page.ObjectTabs()->count(), 2);
  // The freed object goes to the next state added.
  page.OnBnClickedBnAddstate();
  EXPECT_EQ(page.ButtonAt(1)->ObjectAt(0), 1);
}

TEST(ClauseEditor, ClearGivesTheDefaultTriggerAgain) {
  LaTrigRecord r = ZeroRecord();
  r.setPassCount(9);
  TestBusTrigger page(&r, nullptr);
  page.OnBnClickedBnAddstate();
  page.OnBnClickedBnAddcnter();
  page.Condition(0)->edit->setText("12h");
  QSignalSpy collect(&page, &VirtualClauseTrig_UI::sig_CollectUIData);
  page.OnBnClickedClear();
  EXPECT_EQ(collect.count(), 2);  // the default state added, then the clear
  EXPECT_EQ(page.ButtonsInUse(), 1);
  EXPECT_EQ(page.Condition(0)->edit->text(), "XXh");
  EXPECT_EQ(r.passCount(), 0);
}
