#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "WaitFor.h"
#include "widgets/graphic/ZqGraphicContainer.h"
#include "widgets/graphic/ZqGraphicSeries.h"
#include "widgets/graphic/ZqGraphicSettingDlg.h"
#include "widgets/graphic/ZqGraphicView.h"

namespace {

class ViewFixture : public ::testing::Test {
 public:
  void SetUp() override {
    container_.resize(800, 500);
    view_ = container_.AddView("V", "s");
    container_.show();
    QApplication::processEvents();
  }
  ZqGraphicSeries* Series(const QString& name, int count, std::function<double(int)> y, quint64 dx = 1000) {
    ZqGraphicSeries* series = container_.AddSeries(0, name);
    for (int i = 0; i < count; ++i) series->AppendPoint({quint64(i) * dx, y(i)});
    return series;
  }
  void SelectRange(quint64 xStart, quint64 xEnd) {
    GraphicViewRecord record;
    view_->GetViewRecord(&record);
    record.viewMode = ZqGraphicView::ViewSelectedRange;
    record.xStart = xStart;
    record.xEnd = xEnd;
    view_->ApplyViewRecord(record, nullptr, 0);
  }
  QImage Painted() { return view_->grab().toImage(); }

  ZqGraphicContainer container_;
  ZqGraphicView* view_ = nullptr;
};

TEST_F(ViewFixture, ViewWithoutSeriesPaintsNothing) {
  const QImage image = Painted();
  const QPoint centre = view_->PlotRect().center();
  EXPECT_NE(image.pixelColor(centre), QColor(Qt::black));
  EXPECT_TRUE(view_->findChild<QLabel*>("lbYAxisUnit_Max")->text().isEmpty());
}

TEST_F(ViewFixture, YRangeFollowsTheModeRules) {
  struct Case {
    const char* name;
    std::function<void(ViewFixture&)> setup;
    double yMin;
    double yMax;
  };
  const Case cases[] = {
      {"all series hidden in mode 0",
       [](ViewFixture& f) {
         f.Series("a", 10, [](int) { return 3.0; });
         f.view_->SeriesButton(0)->click();
       },
       -2, 2},
      {"constant 5 in mode 3",
       [](ViewFixture& f) {
         f.Series("a", 10, [](int) { return 5.0; });
         f.SelectRange(0, 9000);
       },
       3.8, 7},
      {"mode 0 rounds both bounds outwards beyond 1",
       [](ViewFixture& f) { f.Series("a", 10, [](int i) { return i - 4.5; }); }, -6, 6},
      {"a user range replaces the computed one",
       [](ViewFixture& f) {
         f.Series("a", 10, [](int i) { return double(i); });
         f.view_->SetAxisRange(-3, 12.5);
       },
       -3, 12.5},
      {"last points take only the newest points",
       [](ViewFixture& f) {
         f.Series("a", 100, [](int i) { return i < 90 ? 1000.0 : 0.5; });
         f.view_->ShowLastPoints(10);
       },
       -0.7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    container_.Clear();
    view_ = container_.AddView("V", "s");
    QApplication::processEvents();
    c.setup(*this);
    Painted();
    EXPECT_NEAR(view_->ShownYMin(), c.yMin, 1e-9);
    EXPECT_NEAR(view_->ShownYMax(), c.yMax, 1e-9);
  }
}

TEST_F(ViewFixture, ZeroLineStandsMidHeightUnlessZeroIsInside) {
  Series("a", 10, [](int) { return 1.0; });
  const QRect plot = view_->PlotRect();
  struct Case {
    double yMin, yMax;
    int row;
  };
  const Case cases[] = {
      {0, 10, (plot.top() + plot.bottom()) / 2},
      {-10, 0, (plot.top() + plot.bottom()) / 2},
      {-5, 5, int(plot.bottom() - 0.5 * (plot.bottom() - plot.top() + 1))},
      {-1, 3, int(plot.bottom() - 0.25 * (plot.bottom() - plot.top() + 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yMax);
    view_->SetAxisRange(c.yMin, c.yMax);
    const QImage image = Painted();
    EXPECT_EQ(view_->ZeroLineRow(), c.row);
    // The dashed line starts at the plot's left edge.
    EXPECT_EQ(image.pixelColor(plot.left(), c.row), QColor(0, 128, 128));
  }
}

TEST_F(ViewFixture, PaintsVisibleSeriesAndLabelsTheAxes) {
  Series("a", 2000, [](int i) { return i % 100 < 50 ? 1.0 : 0.0; });
  Series("b", 2000, [](int) { return 0.5; });
  view_->SeriesButton(1)->click();
  const QImage image = Painted();
  const QRect plot = view_->PlotRect();
  bool seriesColour = false, hiddenColour = false;
  for (int x = plot.left(); x <= plot.right(); ++x)
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      seriesColour = seriesColour || image.pixelColor(x, y) == QColor(155, 155, 155);
      hiddenColour = hiddenColour || image.pixelColor(x, y) == QColor(237, 28, 36);
    }
  EXPECT_TRUE(seriesColour);
  EXPECT_FALSE(hiddenColour);
  EXPECT_EQ(view_->findChild<QLabel*>("lbYAxisUnit_Max")->text(), "2 V");
  EXPECT_EQ(view_->findChild<QLabel*>("lbYAxisUnit_Min")->text(), "-0.1 V");
  EXPECT_EQ(view_->findChild<QLabel*>("lbXAxisUnit_Max")->text(), "1.999us");
  EXPECT_EQ(view_->XEnd(), 1999000u);
}

void Wheel(ZqGraphicView* view, QPoint at, int delta) {
  QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &event);
}

TEST_F(ViewFixture, WheelZoomsAboutThePointer) {
  Series(
      "a", 100001, [](int i) { return double(i % 7); }, 10);
  SelectRange(200000, 600000);
  const QRect plot = view_->PlotRect();
  const QPoint centre(plot.x() + plot.width() / 2, plot.center().y());
  Wheel(view_, centre, 120);
  EXPECT_EQ(view_->XStart(), 300000u);
  EXPECT_EQ(view_->XEnd(), 500000u);
  Wheel(view_, centre, -120);
  EXPECT_EQ(view_->XStart(), 200000u);
  EXPECT_EQ(view_->XEnd(), 600000u);
  EXPECT_EQ(view_->ViewMode(), ZqGraphicView::ViewSelectedRange);
  // Far in: the half span stops at 10.
  Wheel(view_, centre, 120 * 20);
  EXPECT_EQ(view_->XEnd() - view_->XStart(), 20u);
  // The x under the pointer stays in place.
  SelectRange(200000, 600000);
  const QPoint quarter(plot.x() + plot.width() / 4, plot.center().y());
  const double before = 200000 + 400000.0 * (quarter.x() - plot.x()) / plot.width();
  Wheel(view_, quarter, 120);
  const double after =
      view_->XStart() + double(view_->XEnd() - view_->XStart()) * (quarter.x() - plot.x()) / plot.width();
  EXPECT_NEAR(after, before, 400000.0 / plot.width());
  // Outside the plot nothing happens.
  SelectRange(200000, 600000);
  Wheel(view_, QPoint(1, 1), 120);
  EXPECT_EQ(view_->XStart(), 200000u);
}

TEST_F(ViewFixture, OnlyAQuickLongDragGlides) {
  Series(
      "a", 100001, [](int i) { return double(i % 7); }, 10);
  const QRect plot = view_->PlotRect();
  const QPoint start(plot.center().x() + 150, plot.center().y());
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view_->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view_, &event);
  };
  struct Case {
    const char* name;
    int distance;
    int holdBeforeMove;      // ms between press and the move
    int pauseBeforeRelease;  // ms between the move and the release
    bool glides;
  };
  const Case cases[] = {
      {"under 100 px", 90, 150, 0, false},
      {"under 100 ms", 150, 0, 0, false},
      {"paused over 200 ms before release", 150, 150, 260, false},
      {"quick, long and released at once", 150, 150, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectRange(300000, 700000);
    view_->GlideTimer()->stop();
    // The drag's timing comes from a clock the test steps, so a busy
    // machine cannot stretch it.
    qint64 now = 1000;
    view_->SetClock([&] { return now; });
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    now += c.holdBeforeMove;
    send(QEvent::MouseMove, start - QPoint(c.distance, 0), Qt::LeftButton);
    now += c.pauseBeforeRelease;
    send(QEvent::MouseButtonRelease, start - QPoint(c.distance, 0), Qt::NoButton);
    EXPECT_EQ(view_->GlideTimer()->isActive(), c.glides);
    // Dragging left moves the range towards larger x.
    EXPECT_GT(view_->XStart(), 300000u);
    EXPECT_EQ(view_->ViewMode(), ZqGraphicView::ViewSelectedRange);
    if (c.glides) {
      const quint64 released = view_->XStart();
      EXPECT_TRUE(WaitFor([&] { return view_->XStart() > released; }, 5000));
      view_->GlideTimer()->stop();
    }
  }
}

TEST_F(ViewFixture, FollowLatestKeepsTheShownSpanAsPeriod) {
  Series("a", 1000, [](int i) { return double(i); });
  SelectRange(100000, 300000);
  view_->RefreshTimer()->stop();
  view_->FollowLatest();
  EXPECT_EQ(view_->ViewMode(), ZqGraphicView::ViewLastPeriod);
  EXPECT_EQ(view_->Period(), 200000u);
  EXPECT_TRUE(view_->RefreshTimer()->isActive());
  Painted();
  EXPECT_EQ(view_->XEnd(), 999000u);
  EXPECT_EQ(view_->XStart(), 799000u);
  EXPECT_FALSE(view_->SetSeriesStyle(1, Qt::red, 1, 0));
  EXPECT_FALSE(view_->AttachSeries(view_->Series()[0]));
}

}  // namespace

namespace {

// QRX_TEST_GRAB_DIR keeps the pictures for a person to look at.
void Keep(const QImage& image, const char* name) {
  const QString dir = qEnvironmentVariable("QRX_TEST_GRAB_DIR");
  if (!dir.isEmpty()) image.save(dir + '/' + name);
}

TEST(ZqGraphicContainerGrab, TwoViewsThreeSeriesOneHidden) {
  ZqGraphicContainer container;
  container.resize(900, 400);
  ZqGraphicView* duty = container.AddView("%", "s");
  ZqGraphicView* freq = container.AddView("kHz", "s");
  ZqGraphicSeries* a = container.AddSeries(0, "Duty CH0");
  ZqGraphicSeries* b = container.AddSeries(0, "Duty CH1");
  ZqGraphicSeries* c = container.AddSeries(1, "Frequency");
  for (int i = 0; i < 20000; ++i) {
    const quint64 x = quint64(i) * 50000;
    a->AppendPoint({x, 50 + 30 * std::sin(i / 800.0)});
    b->AppendPoint({x, 25 + 10 * std::cos(i / 500.0)});
    c->AppendPoint({x, 100 + (i / 2000) * 5.0});
  }
  b->AppendPoint({20000ull * 50000, 0});
  duty->SeriesButton(1)->click();
  container.show();
  QApplication::processEvents();
  // The first paint sets the axis labels; the second shows them laid out.
  container.grab();
  QApplication::processEvents();
  const QImage image = container.grab().toImage();
  Keep(image, "graphic-container.png");
  // The views stand side by side in the lower row, each with its plot.
  const QRect left = duty->PlotRect().translated(duty->pos());
  const QRect right = freq->PlotRect().translated(freq->pos());
  EXPECT_LT(left.right(), right.left());
  int grey = 0, red = 0, freqGrey = 0;
  for (int x = left.left(); x <= left.right(); ++x)
    for (int y = left.top(); y <= left.bottom(); ++y) {
      grey += image.pixelColor(x, y) == QColor(155, 155, 155);
      red += image.pixelColor(x, y) == QColor(237, 28, 36);
    }
  for (int x = right.left(); x <= right.right(); ++x)
    for (int y = right.top(); y <= right.bottom(); ++y)
      freqGrey += image.pixelColor(x, y) == QColor(155, 155, 155);
  EXPECT_GT(grey, left.width());
  EXPECT_EQ(red, 0);
  EXPECT_GT(freqGrey, right.width() / 2);
}

TEST(ZqGraphicContainerGrab, SettingsDialog) {
  QList<GraphicSeriesStyle> styles = {{QColor(155, 155, 155), 0, 1}, {QColor(237, 28, 36), 0, 1}};
  GraphicViewSettings settings;
  settings.viewMode = 2;
  settings.period = 5000000000ull;
  settings.userYRange = true;
  settings.yMax = 100;
  settings.yMin = 0;
  ZqGraphicSettingDlg dialog(styles, {"Duty CH0", "Duty CH1"}, "%", settings);
  dialog.show();
  QApplication::processEvents();
  Keep(dialog.grab().toImage(), "graphic-settings.png");
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("edXRange")->isVisible());
  EXPECT_TRUE(dialog.findChild<QWidget*>("spYMax")->isVisible());
  EXPECT_FALSE(dialog.findChild<QWidget*>("spLineWidth")->isVisible());
}

}  // namespace
