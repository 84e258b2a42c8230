#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "widgets/graphic/ZqGraphicSeries.h"

namespace {

constexpr int kBlock = ZqGraphicSeries::kBlockPoints;

// Fills a series with x = x0 + i * dx and y = f(i), keeping a copy.
std::vector<GraphicPoint> Fill(ZqGraphicSeries& series, int count, quint64 x0, quint64 dx,
                               const std::function<double(int)>& f) {
  std::vector<GraphicPoint> points;
  for (int i = 0; i < count; ++i) {
    GraphicPoint p{x0 + quint64(i) * dx, f(i)};
    series.AppendPoint(p);
    points.push_back(p);
  }
  return points;
}

TEST(ZqGraphicSeries, SpillsEveryFullBlockToItsFile) {
  TempDir dir;
  ZqGraphicSeries series("Duty", dir.path() + "/");
  ASSERT_TRUE(series.IsOpen());
  EXPECT_TRUE(QFileInfo(series.FilePath()).fileName().startsWith("GraphicStore.tmp."));
  Fill(series, kBlock - 1, 7, 3, [](int i) { return i * 0.5; });
  EXPECT_EQ(QFileInfo(series.FilePath()).size(), 0);
  series.AppendPoint({7 + quint64(kBlock - 1) * 3, -2.25});
  EXPECT_EQ(series.BlockCount(), 1);
  EXPECT_EQ(QFileInfo(series.FilePath()).size(), 65536);
  series.AppendPoint({1000000, 1});
  EXPECT_EQ(series.BlockCount(), 1);
  EXPECT_EQ(series.TotalCount(), quint64(kBlock + 1));
  EXPECT_EQ(QFileInfo(series.FilePath()).size(), 65536);
  EXPECT_EQ(series.FirstX(), 7u);
  EXPECT_EQ(series.LastX(), 1000000u);
  EXPECT_EQ(series.MaxY(), (kBlock - 2) * 0.5);
  EXPECT_EQ(series.MinY(), -2.25);

  // The block is little-endian x then y, point after point.
  QFile file(series.FilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const uchar* data = reinterpret_cast<const uchar*>(bytes.constData());
  EXPECT_EQ(qFromLittleEndian<quint64>(data + 16), 10u);
  EXPECT_EQ(GraphicPoint::Decode(data + 16 * (kBlock - 1)).y, -2.25);
  const QString path = series.FilePath();
  file.close();
  { ZqGraphicSeries gone("x", dir.path() + "/"); }
  EXPECT_TRUE(QFile::exists(path));
}

TEST(ZqGraphicSeries, DestructorRemovesItsFile) {
  TempDir dir;
  QString path;
  {
    ZqGraphicSeries series("a", dir.path() + "/");
    path = series.FilePath();
    EXPECT_TRUE(QFile::exists(path));
  }
  EXPECT_FALSE(QFile::exists(path));
}

TEST(ZqGraphicSeries, FolderThatCannotHoldFilesLeavesTheSeriesClosed) {
  TempDir dir;
  QFile blocker(dir.file("plain"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ZqGraphicSeries series("a", dir.file("plain") + "/");
  EXPECT_FALSE(series.IsOpen());
  // Appending still keeps the counts; nothing crashes.
  Fill(series, kBlock + 3, 0, 1, [](int) { return 1.0; });
  EXPECT_EQ(series.TotalCount(), quint64(kBlock + 3));
}

TEST(ZqGraphicSeries, SetWindowWidensEqualBoundsAndRefusesAnEmptyRange) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  EXPECT_TRUE(series.SetWindow(0, 10, 5, 5));
  EXPECT_FALSE(series.SetWindow(10, 10, 0, 1));
  EXPECT_FALSE(series.SetWindow(11, 10, 0, 1));
}

// The extents against a plain scan of the points, across block edges.
TEST(ZqGraphicSeries, ExtentsMatchAScanOfThePoints) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  const int count = 3 * kBlock + 1000;
  const std::vector<GraphicPoint> points =
      Fill(series, count, 100, 10, [](int i) { return std::sin(i * 0.001) * 1000 + (i % 7); });

  for (quint64 n : {quint64(1), quint64(999), quint64(1000), quint64(1001), quint64(kBlock),
                    quint64(kBlock + 1000), quint64(2 * kBlock + 1500), quint64(count)}) {
    SCOPED_TRACE(n);
    quint64 lastX = 0, firstX = 0;
    double max = 0, min = 0;
    series.LastPointsExtent(n, &lastX, &firstX, &max, &min);
    double wantMax = -1e300, wantMin = 1e300;
    for (size_t i = points.size() - n; i < points.size(); ++i) {
      wantMax = std::max(wantMax, points[i].y);
      wantMin = std::min(wantMin, points[i].y);
    }
    EXPECT_EQ(lastX, points.back().x);
    EXPECT_EQ(firstX, points[points.size() - n].x);
    EXPECT_EQ(max, wantMax);
    EXPECT_EQ(min, wantMin);
  }

  for (quint64 period :
       {quint64(5), quint64(5000), quint64(10 * kBlock), quint64(10 * (kBlock + 1000) + 3)}) {
    SCOPED_TRACE(period);
    double max = 0, min = 0;
    series.PeriodExtent(period, &max, &min);
    const quint64 threshold = points.back().x - period;
    // Every point after the threshold and the newest at or before it.
    double wantMax = -1e300, wantMin = 1e300;
    for (size_t i = points.size(); i-- > 0;) {
      wantMax = std::max(wantMax, points[i].y);
      wantMin = std::min(wantMin, points[i].y);
      if (points[i].x <= threshold) break;
    }
    EXPECT_GE(max, wantMax);
    EXPECT_LE(min, wantMin);
    // Whole blocks count by their summaries: the result never reaches
    // beyond the block that holds the threshold.
    const size_t t = size_t((threshold - 100) / 10);
    double boundMax = -1e300, boundMin = 1e300;
    // The newest stored point joins even when the threshold lies in memory.
    const size_t newestStored = size_t(3 * kBlock - 1);
    for (size_t i = std::min(t / kBlock * kBlock, newestStored); i < points.size(); ++i) {
      boundMax = std::max(boundMax, points[i].y);
      boundMin = std::min(boundMin, points[i].y);
    }
    EXPECT_LE(max, boundMax);
    EXPECT_GE(min, boundMin);
  }
}

TEST(ZqGraphicSeries, ExtentsBeyondTheDataGiveTheRunningExtents) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  Fill(series, 100, 1000, 10, [](int i) { return i == 50 ? 9.0 : -1.0 * (i % 3); });
  double max = 0, min = 0;
  series.PeriodExtent(100 * 10, &max, &min);
  EXPECT_EQ(max, 9.0);
  EXPECT_EQ(min, -2.0);
  quint64 lastX = 0, firstX = 0;
  series.LastPointsExtent(101, &lastX, &firstX, &max, &min);
  EXPECT_EQ(firstX, 1000u);
  EXPECT_EQ(lastX, 1990u);
  EXPECT_EQ(max, 9.0);
  EXPECT_EQ(min, -2.0);
  // No point asked for: an empty range at the newest x.
  series.LastPointsExtent(0, &lastX, &firstX, &max, &min);
  EXPECT_EQ(firstX, 1990u);
  EXPECT_EQ(lastX, 1990u);
}

// Draws the series white on black into a width x 100 picture.
QImage Drawn(ZqGraphicSeries& series, quint64 xStart, quint64 xEnd, double yMin, double yMax, int width) {
  QImage image(width, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white, 1));
  if (series.SetWindow(xStart, xEnd, yMin, yMax)) series.Draw(&painter, 0, 0, width, 100);
  return image;
}

bool LitInColumns(const QImage& image, int from, int to) {
  for (int x = from; x <= to; ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
  return false;
}

TEST(ZqGraphicSeries, WindowStartingInAGapStillDrawsTheBlocksAfterIt) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  // Three blocks with gaps between them; block 1 stands at y = 1.
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < kBlock; ++i)
      series.AppendPoint({quint64(b) * 100000 + quint64(i), b == 1 ? 1.0 : -1.0});
  // 5000 to 305000 over 300 px: block 1 (100000..104095) sits at px 95..99.
  const QImage image = Drawn(series, 5000, 305000, -2, 2, 300);
  EXPECT_TRUE(LitInColumns(image, 95, 99));
  // y = 1 is a quarter down the picture.
  bool upper = false;
  for (int y = 20; y <= 30; ++y) upper = upper || image.pixel(97, y) != qRgb(0, 0, 0);
  EXPECT_TRUE(upper);
}

TEST(ZqGraphicSeries, ZoomedOutDrawingKeepsASpikeOfAFoldedBlock) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  const int count = 64 * kBlock;
  Fill(series, count, 0, 1, [](int i) { return i == 40 * kBlock + 123 ? 100.0 : 0.0; });
  // 100 columns of ~2621 points: the block with the spike is folded from
  // its summary, and the spike still reaches the top.
  const QImage image = Drawn(series, 0, quint64(count), -100, 100, 100);
  bool top = false;
  for (int x = 0; x < 100; ++x)
    top = top || image.pixel(x, 0) != qRgb(0, 0, 0) || image.pixel(x, 1) != qRgb(0, 0, 0);
  EXPECT_TRUE(top);
  // Zoomed in away from the spike: a flat line at mid-height only.
  const QImage in = Drawn(series, 10 * kBlock, 10 * kBlock + 500, -100, 100, 100);
  for (int y = 0; y < 45; ++y) EXPECT_EQ(in.pixel(50, y), qRgb(0, 0, 0)) << y;
  EXPECT_NE(in.pixel(50, 50), qRgb(0, 0, 0));
}

// Appends on one thread while another draws and scans: readers always see
// a whole append (y = x here, so the newest y equals the newest x).
TEST(ZqGraphicSeries, ReadersSeeWholeAppendsWhileAThreadAppends) {
  TempDir dir;
  ZqGraphicSeries series("a", dir.path() + "/");
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; i <= 6 * kBlock; ++i) series.AppendPoint({quint64(i), double(i)});
    done = true;
  });
  QImage image(200, 50, QImage::Format_RGB32);
  int rounds = 0;
  while (!done || rounds < 3) {
    quint64 lastX = 0, firstX = 0;
    double max = 0, min = 0;
    series.LastPointsExtent(10, &lastX, &firstX, &max, &min);
    if (lastX >= 10) {
      EXPECT_EQ(max, double(lastX));
      EXPECT_EQ(firstX + 9, lastX);
    }
    series.PeriodExtent(5000, &max, &min);
    QPainter painter(&image);
    if (series.SetWindow(0, series.LastX() + 1, 0, double(6 * kBlock))) series.Draw(&painter, 0, 0, 200, 50);
    ++rounds;
  }
  writer.join();
  EXPECT_EQ(series.TotalCount(), quint64(6 * kBlock));
}

}  // namespace
