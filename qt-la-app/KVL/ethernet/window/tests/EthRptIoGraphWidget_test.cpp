// The I/O graph: scale steps, pixels at computed points and clicks.

#include "ethernet/window/EthRptIoGraphWidget.h"

#include <QImage>

#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

namespace {

QImage Render(EthRptIoGraphWidget& graph) {
  QImage image(graph.size(), QImage::Format_ARGB32);
  graph.render(&image);
  return image;
}

TEST(EthRptIoGraph, NiceStep) {
  const struct {
    double range;
    int divisions;
    double step;
  } cases[] = {{7, 5, 2}, {100, 5, 20}, {1, 5, 0.2}, {10, 8, 2}, {0, 5, 1}, {-3, 5, 1}, {40, 8, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NiceStep(c.range, c.divisions), c.step) << c.range;
  // yTop of maximum 7: ceil(7 / 2) * 2.
  EXPECT_DOUBLE_EQ(std::ceil(7 / NiceStep(7, 5)) * NiceStep(7, 5), 8);
}

TEST(EthRptIoGraph, ZerosDrawOnTheBottomEdge) {
  EthRptIoGraphWidget graph;
  graph.resize(400, 300);
  graph.SetSeries(QVector<double>(10, 0.0), QVector<int>(10, 0), 1.0, QStringLiteral("Packets / 1 s"));
  const QImage image = Render(graph);
  const QRect plot = graph.PlotArea();
  // The line colour on the bottom edge between two points, white above it.
  const int x = plot.left() + plot.width() * 3 / 10;
  const QColor line = image.pixelColor(x, plot.bottom());
  EXPECT_LT(line.red(), 150) << "line pixel " << line.name().toStdString();
  EXPECT_GT(line.blue(), line.red());
  // The 0.2 grid line (Y axis 0..1 in steps of 0.2) at bottom - int(h * 0.2).
  const int y = plot.bottom() - int(plot.height() * 0.2);
  EXPECT_EQ(image.pixelColor(plot.left() + 5, y), QColor(230, 230, 230));
  EXPECT_EQ(image.pixelColor(plot.left() + 5, y - 3), QColor(Qt::white));
}

TEST(EthRptIoGraph, XStepOfAHundredTenthsIsTwoSeconds) {
  EthRptIoGraphWidget graph;
  graph.resize(600, 300);
  graph.SetSeries(QVector<double>(100, 0.0), QVector<int>(), 0.1, QString());
  const QImage image = Render(graph);
  const QRect plot = graph.PlotArea();
  // Vertical grid lines at t = 2 and 4 s of a 10 s span, none at 1 s.
  const int mid_y = plot.top() + plot.height() / 3;
  for (double t : {2.0, 4.0, 8.0})
    EXPECT_EQ(image.pixelColor(plot.left() + int(plot.width() * t / 10.0), mid_y), QColor(230, 230, 230))
        << t;
  EXPECT_EQ(image.pixelColor(plot.left() + int(plot.width() * 1.0 / 10.0), mid_y), QColor(Qt::white));
}

TEST(EthRptIoGraph, PointCirclesUpToTwoHundredIntervals) {
  for (int n : {200, 201}) {
    EthRptIoGraphWidget graph;
    graph.resize(2000, 300);
    QVector<double> values(n, 0.5);
    values[0] = 1.0;
    graph.SetSeries(values, QVector<int>(), 1.0, QString());
    const QImage image = Render(graph);
    const QRect plot = graph.PlotArea();
    // Coloured pixels in the column of a point on a flat stretch: the line
    // alone covers about two, a circle four.
    const double x = plot.left() + plot.width() * 100.5 / n;
    const double y = plot.bottom() - plot.height() * 0.5;
    int coloured = 0;
    for (int row = int(y) - 4; row <= int(y) + 4; ++row)
      coloured += image.pixelColor(int(x), row).red() < 200;
    if (n == 200)
      EXPECT_GE(coloured, 4) << n;
    else
      EXPECT_LE(coloured, 3) << n;
  }
}

TEST(EthRptIoGraph, NarrowWidgetAndClicks) {
  EthRptIoGraphWidget graph;
  graph.resize(60, 300);
  EXPECT_EQ(graph.PlotArea().width(), 10);

  graph.resize(500, 300);
  graph.SetSeries(QVector<double>(7, 1.0), QVector<int>(7, 0), 0.0, QString());
  EXPECT_DOUBLE_EQ(graph.IntervalSeconds(), 1.0);
  QSignalSpy clicked(&graph, &EthRptIoGraphWidget::sigIntervalClicked);
  const QRect plot = graph.PlotArea();
  QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(plot.right(), plot.center().y()));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).toInt(), 6);
  QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(plot.left() - 1, plot.center().y()));
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseClick(&graph, Qt::RightButton, {}, QPoint(plot.left(), plot.center().y()));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).toInt(), 0);
  graph.Clear();
  QTest::mouseClick(&graph, Qt::LeftButton, {}, plot.center());
  EXPECT_EQ(clicked.count(), 0);
}

TEST(EthRptIoGraph, MarksAreRedTriangles) {
  EthRptIoGraphWidget graph;
  graph.resize(500, 300);
  graph.SetSeries(QVector<double>(4, 0.0), QVector<int>({0, 2, 0, 0}), 1.0, QString());
  const QImage image = Render(graph);
  const QRect plot = graph.PlotArea();
  const int x1 = plot.left() + int(plot.width() * 1.5 / 4), x2 = plot.left() + int(plot.width() * 2.5 / 4);
  EXPECT_EQ(image.pixelColor(x1 + 2, plot.top() + 3), QColor(220, 40, 40));
  EXPECT_EQ(image.pixelColor(x2 + 2, plot.top() + 3), QColor(Qt::white));
}

}  // namespace
