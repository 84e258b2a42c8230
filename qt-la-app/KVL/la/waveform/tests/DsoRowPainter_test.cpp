#include "la/waveform/DsoRowPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

CHINFO DsoLabel(qint64 scale, qint32 offset) {
  CHINFO c;
  std::memset(static_cast<void*>(&c), 0, sizeof(c));
  c.type = CHINFO::kDso;
  c.analogScale = scale;
  c.analogOffset = offset;
  return c;
}

TEST(DsoRowPainter, ValuesAndVisibleRangeFollowTheLogicTrigger) {
  // 1 ns samples of 0.5 V steps, trigger sample 10 at logic time 100 ns.
  std::vector<double> volts(100);
  for (size_t i = 0; i < volts.size(); ++i) volts[i] = 0.5 * double(i % 4);
  DsoStackRecord r;
  r.yIncrement = 1;
  r.dataType = 9;
  r.data = volts.data();
  r.dataSize = qint64(volts.size() * sizeof(double));
  r.triggerIndex = 10;
  r.sampleInterval = 1000;
  r.gain = 2;
  DsoRowPainter::View view;
  view.triggerTime = 100000;
  view.displayStart = 95000;
  view.displayWidth = 20000;
  DsoRowPainter painter(view, &r);
  qint64 first = 0, last = 0;
  ASSERT_TRUE(painter.VisibleRange(&first, &last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 26);
  double v = 0;
  ASSERT_TRUE(painter.ValueAt(103500, &v));  // sample 13: 0.5 V x gain 2
  EXPECT_DOUBLE_EQ(v, 1000000);
  EXPECT_FALSE(painter.ValueAt(0, &v));

  DsoStackRecord empty;
  EXPECT_FALSE(DsoRowPainter(view, &empty).VisibleRange(&first, &last));
}

TEST(DsoRowPainter, TraceAndOffsetMarkerSitAtTheirDivisions) {
  // A constant 1 V at 1 V/div with offset 0 lies one division above the
  // row's centre line.
  std::vector<double> volts(1000, 1.0);
  DsoStackRecord r;
  r.yIncrement = 1;
  r.dataType = 9;
  r.data = volts.data();
  r.dataSize = qint64(volts.size() * sizeof(double));
  r.sampleInterval = 1000;
  DsoRowPainter::View view;
  view.displayWidth = 1000000;
  const int x = 0, y = 0, w = 400, h = 84;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    const CHINFO label = DsoLabel(1000000, 0);
    DsoRowPainter(view, &r).Draw(&p, &p, label, x, y, w, h, Qt::yellow);
  }
  // y = (y + h - 2) - ((h - 4) x (1 + 4) + 4) / 8 = 82 - 50.5
  const int traceY = 31;
  EXPECT_EQ(QColor(image.pixel(200, traceY)), QColor(Qt::yellow));
  EXPECT_NE(QColor(image.pixel(200, traceY + 4)), QColor(Qt::yellow));
  // The offset marker points right at the zero line (the centre).
  EXPECT_EQ(QColor(image.pixel(x + 2, y + h / 2)), QColor(Qt::yellow));

  // An offset of +100 (ten divisions) moves the marker above the row: an
  // upward triangle at the top.
  image.fill(Qt::black);
  {
    QPainter p(&image);
    const CHINFO label = DsoLabel(1000000, 100);
    DsoRowPainter(view, &r).DrawGridAndScale(&p, &p, label, x, y, w, h, Qt::yellow);
  }
  EXPECT_EQ(QColor(image.pixel(x + 6, y + 3)), QColor(Qt::yellow));
  EXPECT_NE(QColor(image.pixel(x + 2, y + h / 2)), QColor(Qt::yellow));
}

}  // namespace
