#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "widgets/HintMsgWidget.h"
#include "widgets/RoundedRectRegion.h"

namespace {

// Waits until the popup has deleted itself; returns the time it took, or -1.
qint64 MillisecondsUntilGone(QPointer<HintMsgWidget>& hint, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (hint && clock.elapsed() < limitMs) {
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return hint ? -1 : clock.elapsed();
}

TEST(HintMsgWidget, TextsShowOnlyTheirButtonsAndCentring) {
  QWidget window;
  auto* hint = new HintMsgWidget(&window);
  hint->SetTexts("Target File Already Opened!", "Open", QString(), "Close");
  EXPECT_TRUE(hint->findChild<QPushButton*>("bnText1")->isVisibleTo(hint));
  EXPECT_FALSE(hint->findChild<QPushButton*>("bnText2")->isVisibleTo(hint));
  EXPECT_TRUE(hint->findChild<QPushButton*>("bnText3")->isVisibleTo(hint));
  EXPECT_EQ(hint->mask(), RoundedRectRegion(0, 0, hint->width(), hint->height() - 4, 4));

  hint->resize(200, 40);
  hint->MoveCenteredAt(QPoint(500, 300));
  EXPECT_EQ(hint->pos(), QPoint(400, 280));

  hint->SetColors(Qt::black, QColor(200, 200, 200));
  EXPECT_EQ(hint->styleSheet(), "background-color: rgb(200,200,200);color: rgb(0,0,0)");
}

TEST(HintMsgWidget, RoundedRegionCutsOnlyTheCorners) {
  const QRegion r = RoundedRectRegion(0, 0, 100, 50, 4);
  EXPECT_FALSE(r.contains(QPoint(0, 0)));
  EXPECT_FALSE(r.contains(QPoint(99, 49)));
  EXPECT_TRUE(r.contains(QPoint(4, 0)));
  EXPECT_TRUE(r.contains(QPoint(0, 4)));
  EXPECT_TRUE(r.contains(QPoint(50, 25)));
  EXPECT_TRUE(r.contains(QPoint(2, 2)));  // inside the quarter ellipse
  EXPECT_FALSE(r.contains(QPoint(100, 25)));
}

TEST(HintMsgWidget, ClickingATextEmitsItsSignalAndKeepsThePopup) {
  QWidget window;
  window.show();
  QPointer<HintMsgWidget> hint = new HintMsgWidget(&window);
  hint->SetTexts("Saved", "Show", "Open folder");
  QSignalSpy one(hint.data(), &HintMsgWidget::sig_Text1Clicked);
  QSignalSpy two(hint.data(), &HintMsgWidget::sig_Text2Clicked);
  hint->show();
  QTest::mouseClick(hint->findChild<QPushButton*>("bnText2"), Qt::LeftButton);
  EXPECT_EQ(one.count(), 0);
  EXPECT_EQ(two.count(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->isVisible());
  delete hint.data();
}

TEST(HintMsgWidget, FadesOutAndDeletesItself) {
  QWidget window;
  window.setGeometry(0, 0, 300, 200);
  window.show();
  QPointer<HintMsgWidget> hint = new HintMsgWidget(&window);
  hint->SetTexts("Done");
  hint->MoveCenteredAt(QPoint(600, 450));
  hint->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
  QTest::qWait(1000);
  EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0);  // fully visible for about 1.5 s
  // Without texts the pointer does not hold it.
  QTest::mouseMove(hint, hint->rect().center());
  // Timers never fire early; a loaded machine may fire them late.
  const qint64 rest = MillisecondsUntilGone(hint, 8000);
  EXPECT_GT(rest, 1500);
  EXPECT_LT(rest, 5000);
}

TEST(HintMsgWidget, PointerOverAPopupWithTextsHoldsIt) {
  // Apart from each other, so that the pointer is over one window at a time.
  QWidget window;
  window.setGeometry(0, 0, 300, 200);
  window.show();
  QPointer<HintMsgWidget> hint = new HintMsgWidget(&window);
  hint->SetTexts("Target File Already Opened!", "Show");
  hint->MoveCenteredAt(QPoint(600, 450));
  hint->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
  QTest::mouseMove(hint, hint->rect().center());
  QTest::qWait(3500);
  ASSERT_TRUE(hint);
  EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0);
  QTest::mouseMove(&window, QPoint(100, 100));
  const qint64 gone = MillisecondsUntilGone(hint, 6000);
  EXPECT_GT(gone, 1500);
  EXPECT_LT(gone, 4000);
}

TEST(HintMsgWidget, LosingTheFocusClosesAtOnce) {
  QWidget window;
  window.show();
  QPointer<HintMsgWidget> hint = new HintMsgWidget(&window);
  hint->SetTexts("Notice", "Show");
  hint->show();
  hint->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(hint));
  ASSERT_TRUE(hint->hasFocus());
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  // At once: long before the first fade step would matter.
  const qint64 gone = MillisecondsUntilGone(hint, 3000);
  EXPECT_GE(gone, 0);
  EXPECT_LT(gone, 1500);
}

}  // namespace
