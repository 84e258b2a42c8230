#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "WaitFor.h"
#include "widgets/CopyAnimation.h"
#include "widgets/MyWidgetAction.h"
#include "widgets/QtWaitingSpinner.h"
#include "widgets/ZqBusyWidget.h"

namespace {

TEST(QtWaitingSpinner, DefaultsSizeAndInterval) {
  QtWaitingSpinner spinner;
  EXPECT_EQ(spinner.size(), QSize(50, 50));
  EXPECT_EQ(spinner.Interval(), 83);
  EXPECT_FALSE(spinner.isVisible());
  spinner.SetRevolutionsPerSecond(2);
  spinner.SetLineCount(8);
  EXPECT_EQ(spinner.Interval(), 62);
  spinner.SetInnerRadius(5);
  spinner.SetLineLength(7);
  EXPECT_EQ(spinner.size(), QSize(24, 24));
  spinner.SetRoundness(150);
  EXPECT_EQ(spinner.Roundness(), 100);
  spinner.SetRoundness(-5);
  EXPECT_EQ(spinner.Roundness(), 0);
}

TEST(QtWaitingSpinner, TrailFadesToTheMinimumOpacity) {
  QtWaitingSpinner spinner;
  spinner.SetColor(QColor(0, 162, 232));
  EXPECT_DOUBLE_EQ(spinner.LineColor(0).alphaF(), 1.0);
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(spinner.LineColor(k).alphaF(), 1 - 0.85 * k / 9, 1.0 / 255) << k;
  for (int k = 9; k <= 11; ++k) EXPECT_NEAR(spinner.LineColor(k).alphaF(), 0.15, 1.0 / 255) << k;
}

TEST(QtWaitingSpinner, StartRotatesAndStopHides) {
  QWidget host;
  host.show();
  auto* spinner = new QtWaitingSpinner(&host);
  spinner->start();
  EXPECT_TRUE(spinner->isVisible());
  EXPECT_TRUE(WaitFor([&] { return spinner->Counter() > 0; }, 10000)) << "the spinner turns";
  spinner->stop();
  EXPECT_FALSE(spinner->isVisible());
  EXPECT_EQ(spinner->Counter(), 0);
  EXPECT_FALSE(spinner->IsSpinning());
}

TEST(QtWaitingSpinner, PaintsTheLeadingLineInFullColour) {
  QtWaitingSpinner spinner;
  spinner.SetColor(QColor(255, 0, 0));
  QImage image(spinner.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // Line 0 points right from the centre: inner radius 10, length 15.
  const QColor lead = image.pixelColor(25 + 10 + 7, 25);
  EXPECT_GT(lead.alpha(), 240);
  EXPECT_EQ(lead.red(), 255);
  // Line 6 (distance 6 with counter 0) points left and is fainter.
  const QColor trail = image.pixelColor(25 - 10 - 7, 25);
  EXPECT_LT(trail.alpha(), lead.alpha());
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(ZqBusyWidget, CoversTheParentAndCentresTheSpinner) {
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  auto* busy = new ZqBusyWidget(&parent);
  busy->show();
  EXPECT_EQ(busy->geometry(), parent.rect());
  QtWaitingSpinner* spinner = busy->Spinner();
  EXPECT_TRUE(spinner->IsSpinning());
  EXPECT_EQ(spinner->Color(), QColor(0, 162, 232));
  EXPECT_EQ(spinner->size(), QSize(40, 40));
  // Centre of the parent's rect in integer halves: (199, 149).
  EXPECT_EQ(spinner->pos(), QPoint(199 - 20, 149 - 20));
  busy->CenterSpinner(QRect(0, 0, 100, 100));
  EXPECT_EQ(spinner->pos(), QPoint(49 - 20, 49 - 20));
}

TEST(ZqBusyWidget, DarkensAndWritesTheTextAtTheBottom) {
  QWidget parent;
  parent.resize(300, 200);
  parent.setStyleSheet("background: white");
  parent.show();
  auto* busy = new ZqBusyWidget(&parent);
  busy->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

  auto bottomHasInk = [&]() {
    const QImage image = parent.grab().toImage();
    const QColor plain = image.pixelColor(5, 5);
    int ink = 0;
    for (int x = 100; x < 200; ++x)
      for (int y = 180; y < 200; ++y)
        if (image.pixelColor(x, y) != plain) ++ink;
    return ink;
  };
  const QImage before = parent.grab().toImage();
  EXPECT_LT(before.pixelColor(5, 5).lightness(), 255);  // darkened corner
  EXPECT_EQ(bottomHasInk(), 0);
  busy->SetText("Copying File....");
  EXPECT_GT(bottomHasInk(), 0);
}

TEST(CopyAnimation, CyclesDotsWhileNoProgressArrived) {
  QWidget parent;
  auto* busy = new ZqBusyWidget(&parent);
  int progress = 0;
  CopyAnimation animation(busy, [&progress] { return progress; });
  EXPECT_EQ(animation.Timer()->interval(), 300);
  QStringList texts;
  QObject::connect(animation.Timer(), &QTimer::timeout, [&] { texts << busy->Text(); });
  ASSERT_TRUE(WaitFor([&] { return texts.size() >= 5; }, 20000));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(texts[i].startsWith("Copying File")) << texts[i].toStdString();
    const int dots = texts[i].size() - QString("Copying File").size();
    EXPECT_GE(dots, 1);
    EXPECT_LE(dots, 4);
    if (i > 0) {
      const int before = texts[i - 1].size() - QString("Copying File").size();
      EXPECT_EQ(dots, before % 4 + 1);
    }
  }
  // Once progress arrives the dots stand still, tick after tick.
  progress = 17;
  const QString frozen = busy->Text();
  const int seen = texts.size();
  ASSERT_TRUE(WaitFor([&] { return texts.size() >= seen + 2; }, 20000));
  EXPECT_EQ(busy->Text(), frozen);

  // Without a progress source nothing is animated.
  CopyAnimation idle(busy, {});
  busy->SetText("x");
  int idleTicks = 0;
  QObject::connect(idle.Timer(), &QTimer::timeout, [&] { ++idleTicks; });
  ASSERT_TRUE(WaitFor([&] { return idleTicks >= 2; }, 20000));
  EXPECT_EQ(busy->Text(), "x");
}

TEST(MyWidgetAction, BuildsPictureAndTextEntries) {
  QPixmap picture(24, 16);
  picture.fill(Qt::red);
  MyWidgetAction pictureEntry(picture, 24, 16, nullptr);
  QWidget host;
  QWidget* a = pictureEntry.requestWidget(&host);
  ASSERT_NE(a, nullptr);
  auto labels = a->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->size(), QSize(24, 16));
  EXPECT_TRUE(labels[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(a->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
  EXPECT_EQ(a->styleSheet(), "QWidget:hover{background:rgb(154, 182, 205);}");

  MyWidgetAction textEntry("Timing", "Ctrl+T", nullptr);
  QWidget* b = textEntry.requestWidget(&host);
  labels = b->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), "Timing");
  EXPECT_EQ(labels[0]->font().pointSize(), 9);
  EXPECT_EQ(labels[0]->minimumWidth(), 60);
  EXPECT_EQ(labels[1]->text(), "Ctrl+T");
  EXPECT_EQ(labels[1]->font().pointSize(), 7);
  EXPECT_EQ(labels[1]->styleSheet(), "color: gray;");
  EXPECT_EQ(labels[1]->alignment(), Qt::AlignLeft | Qt::AlignBottom);
}

}  // namespace
