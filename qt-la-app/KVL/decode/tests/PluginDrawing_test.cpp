// Rows a plug-in draws itself: the test decoder draws every kind of drawing
// object into a QImage through the host's drawing list.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "decode/LaDecodeHandler.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

const QString kDraw = QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestDraw64.so");
constexpr qint64 kPs = 10000;
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

class PluginDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SyntheticCapture::Clock(capture_, 20, kPs);
    handler_.SetWaveData(&capture_, nullptr, false, 1000000000000 / kPs, 0, 0);
    handler_.LoadPlugin(kDraw);
    ASSERT_TRUE(handler_.DrawsItself());
  }
  // Paints a 200 x 40 row from 0.5 sample to 100.5 samples: one sample is
  // two pixels and the window starts half a sample (one pixel) in.
  QImage Paint(int width = 200, qint64 start = kPs / 2, qint64 end = kPs / 2 + 100 * kPs) {
    QImage image(240, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    handler_.PaintPluginGraphics(&painter, 0, 0, width, 40, start, end);
    return image;
  }
  // Counts the earlier calls' objects: the next draw call reports them.
  std::pair<int, int> MadeAndDestroyed() {
    Paint();
    return {handler_.config().settings[1].first, handler_.config().settings[1].second};
  }

  SyntheticCapture capture_;
  LaDecodeHandler handler_;
};

TEST_F(PluginDrawingTest, EveryKindLandsWhereThePluginPutIt) {
  const QImage image = Paint();
  EXPECT_EQ(handler_.config().settings[2].first, 0);
  EXPECT_EQ(handler_.config().settings[3].first, 200) << "right edge";
  EXPECT_EQ(handler_.config().settings[4].first, 0) << "first sample";
  EXPECT_EQ(handler_.config().settings[4].second, 100) << "last sample";

  EXPECT_EQ(image.pixelColor(10, 15), kRed) << "move to, line to";
  // Polylines take the sub-sample shift (one pixel left); lines do not.
  EXPECT_EQ(image.pixelColor(99, 15), kBlue);
  EXPECT_NE(image.pixelColor(100, 15), kBlue);
  EXPECT_EQ(image.pixelColor(109, 15), kBlue);
  EXPECT_EQ(image.pixelColor(119, 15), kBlue);
  EXPECT_NE(image.pixelColor(120, 15), kBlue);
  EXPECT_EQ(image.pixelColor(10, 15), kRed);
  EXPECT_NE(image.pixelColor(9, 15), kRed) << "the path line is not shifted";

  // Style 4 draws exactly as style 3 (dash-dot), with gaps; style 5 nothing.
  int green = 0, gaps = 0;
  for (int x = 20; x <= 80; ++x) {
    EXPECT_EQ(image.pixelColor(x, 10), image.pixelColor(x, 14)) << x;
    (image.pixelColor(x, 10) == kGreen ? green : gaps) += 1;
    EXPECT_NE(image.pixelColor(x, 20), kGreen) << x;
  }
  EXPECT_GT(green, 10);
  EXPECT_GT(gaps, 3) << "dash-dot, not solid";

  // The text in the colour the plug-in chose; the empty text draws nothing.
  bool yellow = false;
  for (int x = 130; x < 160 && !yellow; ++x)
    for (int y = 2; y < 38 && !yellow; ++y) yellow = image.pixelColor(x, y) == QColor(255, 255, 0);
  EXPECT_TRUE(yellow);
  for (int x = 160; x < 200; ++x)
    for (int y = 0; y < 40; ++y) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

TEST_F(PluginDrawingTest, ZeroWidthRowAndEmptyWindowStillDraw) {
  Paint(0);
  EXPECT_EQ(handler_.config().settings[3].first, 1) << "a one-pixel rectangle";
  const QImage image = Paint(200, 5 * kPs, 5 * kPs);
  EXPECT_EQ(image.pixelColor(100, 15), kBlue) << "no shift without a window";
}

TEST_F(PluginDrawingTest, EveryObjectIsDestroyedByThePluginOrTheHost) {
  Paint();
  auto counts = MadeAndDestroyed();
  EXPECT_EQ(counts.first, 20) << "ten objects and five pens with their five selections";
  EXPECT_EQ(counts.first, counts.second) << "released by the plug-in";
  handler_.config().settings[0].first = 1;  // the plug-in keeps them
  Paint();
  handler_.config().settings[0].first = 0;
  counts = MadeAndDestroyed();
  EXPECT_EQ(counts.first, counts.second) << "left in the list: the host destroyed them, pens with them";
}

TEST(PluginDrawingWithoutDrawItQ, NothingIsPainted) {
  LaDecodeHandler handler;
  handler.LoadPlugin(QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestPartial64.so"));
  EXPECT_FALSE(handler.DrawsItself());
  QImage image(50, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    handler.PaintPluginGraphics(&painter, 0, 0, 50, 20, 0, 1000);
  }
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
}

}  // namespace
