#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "trigger/clauseui/ClauseButtonLook.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqClosableBtn.h"

namespace {

void Enter(QWidget* w) {
  QEvent e(QEvent::Enter);
  QApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(ClauseObjBtn, ObjectSlotsFillWithoutGaps) {
  cClauseObjBtn b;
  EXPECT_TRUE(b.AddObject(3));
  EXPECT_TRUE(b.AddObject(5));
  EXPECT_EQ(b.ObjectCount(), 2);
  EXPECT_EQ(b.ObjectMask(), 0x28);
  EXPECT_TRUE(b.RemoveObject(0));
  EXPECT_EQ(b.ObjectAt(0), 5);
  EXPECT_EQ(b.ObjectAt(1), -1);
  EXPECT_FALSE(b.RemoveObject(2));
  EXPECT_FALSE(b.RemoveObject(1));
  for (int i = 1; i < cClauseObjBtn::kSlots; ++i) EXPECT_TRUE(b.AddObject(i));
  EXPECT_FALSE(b.AddObject(9));
  b.link = 4;
  b.Clear();
  EXPECT_EQ(b.ObjectCount(), 0);
  EXPECT_EQ(b.StateNumber(), -1);
  EXPECT_EQ(b.link, 4);  // Clear keeps the link
}

TEST(ClauseObjBtn, TimerCodesComeFromTheTwoLowBytes) {
  cClauseObjBtn b;
  b.SetTimerCodes(0x0103);
  EXPECT_EQ(b.Timer1Code(), 3);
  EXPECT_EQ(b.Timer2Code(), 1);
}

TEST(ClauseObjBtn, ReleaseInTheCloseStripClosesOnlyAClosableStateButton) {
  struct Case {
    int closable;
    int state;
    int x;
    int closes;
    int clicks;
  } cases[] = {{1, 0, 110, 1, 0}, {0, 0, 110, 0, 1}, {1, 0, 20, 0, 1}, {1, -1, 110, 0, 0}};
  for (const Case& c : cases) {
    cClauseObjBtn b;
    b.resize(120, 35);
    b.closable = c.closable;
    b.SetStateNumber(c.state);
    b.show();
    QSignalSpy closes(&b, &cClauseObjBtn::sig_CloseClicked);
    QSignalSpy clicks(&b, &cClauseObjBtn::sig_Clicked);
    Enter(&b);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(c.x, 10));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(c.x, 10));
    EXPECT_EQ(closes.count(), c.closes) << c.closable << " " << c.state << " " << c.x;
    EXPECT_EQ(clicks.count(), c.clicks) << c.closable << " " << c.state << " " << c.x;
  }
}

TEST(ClauseObjBtn, HitTestSplitsTheCloseStrip) {
  cClauseObjBtn b;
  b.resize(100, 40);
  EXPECT_EQ(b.HitTest(QPoint(-1, 5)), -1);
  EXPECT_EQ(b.HitTest(QPoint(85, 5)), 0);
  EXPECT_EQ(b.HitTest(QPoint(90, 5)), 1);
  EXPECT_EQ(b.HitTest(QPoint(90, 30)), 2);
}

TEST(ClauseObjBtn, EveryNewEntryOfTheMouseIsReportedOnce) {
  cClauseObjBtn b;
  QSignalSpy touched(&b, &cClauseObjBtn::sig_Touched);
  Enter(&b);
  Enter(&b);
  Leave(&b);
  Enter(&b);
  EXPECT_EQ(touched.count(), 2);
  cZqClosableBtn trigger(":/icon/res/XWT_BTN_TRIGGER.png", 16, 16);
  QSignalSpy trigTouched(&trigger, &cZqClosableBtn::sig_Touched);
  Enter(&trigger);
  Enter(&trigger);
  EXPECT_EQ(trigTouched.count(), 2);
}

TEST(ClauseObjBtn, TriggerCloseCrossArea) {
  QWidget w;
  w.resize(100, 35);
  const int right = w.rect().right();
  EXPECT_TRUE(TriggerCloseHit(&w, QPoint(right - 9, 2)));
  EXPECT_TRUE(TriggerCloseHit(&w, QPoint(right - 3, 8)));
  EXPECT_FALSE(TriggerCloseHit(&w, QPoint(right - 10, 5)));
  EXPECT_FALSE(TriggerCloseHit(&w, QPoint(right - 5, 9)));
  EXPECT_FALSE(TriggerCloseHit(nullptr, QPoint()));
}
