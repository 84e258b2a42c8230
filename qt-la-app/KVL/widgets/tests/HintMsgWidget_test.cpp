#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "WaitFor.h"
#include "widgets/HintMsgWidget.h"
#include "widgets/RoundedRectRegion.h"

namespace {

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

// The popup's clock: ten ticks fully visible, ten more fading, then gone.
// The ticks are driven here one by one, so the test does not depend on how
// fast the machine runs the timer.
TEST(HintMsgWidget, FadesOutTickByTickAndDeletesItself) {
  QWidget window;
  window.setGeometry(0, 0, 300, 200);
  window.show();
  QPointer<HintMsgWidget> hint = new HintMsgWidget(&window);
  hint->SetTexts("Done");
  hint->MoveCenteredAt(QPoint(600, 450));
  hint->show();
  auto* timer = hint->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 150);
  // Without texts the pointer does not hold it.
  QTest::mouseMove(hint, hint->rect().center());
  EXPECT_TRUE(timer->isActive());

  const struct {
    int tick;
    double opacity;
  } steps[] = {{1, 1.0}, {10, 1.0}, {11, 0.9}, {15, 0.5}, {19, 0.1}};
  int ticked = 0;
  for (const auto& step : steps) {
    while (ticked < step.tick) {
      hint->onTimer();
      ++ticked;
    }
    EXPECT_NEAR(hint->windowOpacity(), step.opacity, 0.02) << "after tick " << step.tick;
  }
  hint->onTimer();
  EXPECT_FALSE(hint->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(hint) << "the twentieth tick deletes it";

  // Left to its own timer, a popup goes away by itself.
  QPointer<HintMsgWidget> alone = new HintMsgWidget(&window);
  alone->SetTexts("Done");
  alone->show();
  EXPECT_TRUE(WaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alone.isNull();
  }));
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
  auto* timer = hint->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  for (int k = 0; k < 15; ++k) hint->onTimer();
  ASSERT_LT(hint->windowOpacity(), 1.0);

  // Over the popup: fully visible again, and its clock stands.
  QTest::mouseMove(hint, hint->rect().center());
  EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0);
  EXPECT_FALSE(timer->isActive());

  // Away from it: the clock starts again from the beginning.
  QTest::mouseMove(&window, QPoint(100, 100));
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 100);
  for (int k = 0; k < 10; ++k) hint->onTimer();
  EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0) << "the full twenty ticks again";
  EXPECT_TRUE(WaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return hint.isNull();
  }));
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
  // With its clock stopped only the focus loss can close it.
  hint->findChild<QTimer*>()->stop();
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  EXPECT_TRUE(WaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return hint.isNull();
  }));
}

}  // namespace
