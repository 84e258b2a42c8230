// The audio waveform view: grid, lanes, zoom limits, the play head and its
// label, and clicks as seek requests, checked at pixels computed from the
// geometry.
#include "ethernet/window/media/AudioTimeTexts.h"
#include "ethernet/window/media/cAudioWaveformWidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kGrid(55, 55, 55);
const QColor kBackground(32, 32, 32);
const QColor kHead(255, 210, 60);

QImage Render(cAudioWaveformWidget& w) {
  QImage image(w.size(), QImage::Format_RGB32);
  w.render(&image);
  return image;
}

QVector<QVector<int16_t>> Silence(int channels, int samples) {
  return QVector<QVector<int16_t>>(channels, QVector<int16_t>(samples, 0));
}

TEST(AudioWaveformWidget, TimeTexts) {
  const struct {
    int64_t ms;
    const char* playhead;
    const char* clock;
  } cases[] = {{0, "0:00.0", "0:00"},
               {3725450, "1:02:05.4", "1:02:05"},
               {59999, "0:59.9", "0:59"},
               {61250, "1:01.2", "1:01"},
               {36000000, "10:00:00.0", "10:00:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPlayheadTime(c.ms), QString::fromLatin1(c.playhead)) << c.ms;
    EXPECT_EQ(FormatClockTime(c.ms), QString::fromLatin1(c.clock)) << c.ms;
  }
  const struct {
    int64_t ms, step;
    const char* text;
  } axis[] = {{10000, 1000, "0:10"},
              {0, 1000, "0:00"},
              {125000, 5000, "2:05"},
              {250, 50, "0.25s"},
              {1500, 500, "1.5s"}};
  for (const auto& c : axis) EXPECT_EQ(FormatAxisTime(c.ms, c.step), QString::fromLatin1(c.text)) << c.ms;
}

TEST(AudioWaveformWidget, TenSecondsInAThousandPixelsHaveASecondGrid) {
  cAudioWaveformWidget w;
  w.resize(1000, 141);
  w.SetChannels(Silence(1, 480000), 48000);
  EXPECT_EQ(w.duration(), 10000);
  EXPECT_DOUBLE_EQ(w.ms_per_pixel(), 10.0);
  EXPECT_EQ(w.GridStep(), 1000);
  const QImage image = Render(w);
  // Row 45 lies between the level lines of the one lane: only grid lines
  // cross it, one every 100 pixels from 0:00 (under the play head at 0) to
  // 0:10 on the right edge.
  QVector<int> lines;
  for (int x = 0; x < 1000; ++x)
    if (image.pixelColor(x, 45) == kGrid) lines << x;
  EXPECT_EQ(lines, (QVector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
  EXPECT_EQ(image.pixelColor(0, 45), kHead);
  EXPECT_EQ(image.pixelColor(50, 45), kBackground);
  // Every grid line carries its label right of it.
  for (int x : lines) {
    bool label = false;
    for (int dx = 2; dx < 30 && !label; ++dx)
      for (int y = 2; y <= 10 && !label; ++y) label = image.pixelColor(x + dx, y) != kBackground;
    EXPECT_TRUE(label) << x;
  }
}

TEST(AudioWaveformWidget, FullZoomDrawsSamplesTwentyPixelsApart) {
  cAudioWaveformWidget w;
  w.resize(400, 141);
  QVector<int16_t> samples(4800);
  for (int i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? -16384 : 16384;
  w.SetChannels({samples}, 48000);
  for (int i = 0; i < 40; ++i) w.ZoomIn();
  EXPECT_DOUBLE_EQ(w.ms_per_pixel(), 1.0 / 960.0);
  EXPECT_EQ(w.view_start(), 0);
  const QImage image = Render(w);
  // One lane: centre 70, amplitude 66; +16384 at y 37, -16384 at y 103.
  const QColor wave(80, 180, 255);
  // Sample 0 at x 0 lies under the play head; odd samples are low.
  EXPECT_EQ(image.pixelColor(20, 70 + 33), wave);
  EXPECT_EQ(image.pixelColor(40, 70 - 33), wave);
  EXPECT_EQ(image.pixelColor(60, 70 + 33), wave);
  // Consecutive samples are joined by a line through the centre between them.
  EXPECT_EQ(image.pixelColor(30, 70), wave);
  EXPECT_NE(image.pixelColor(30, 70 - 33), wave);
  // Zooming out stops at the fit value.
  for (int i = 0; i < 60; ++i) w.ZoomOut();
  EXPECT_DOUBLE_EQ(w.ms_per_pixel(), w.FitMsPerPixel());
}

TEST(AudioWaveformWidget, AClickBeyondTheEndSeeksToTheDuration) {
  cAudioWaveformWidget w;
  w.resize(1000, 141);
  w.SetChannels(Silence(1, 48000), 48000);  // 1 s at 1 ms per pixel
  w.resize(2000, 141);                      // the view now reaches past the end
  QSignalSpy seeks(&w, &cAudioWaveformWidget::sigSeekRequested);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(1500, 50));
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(250, 50));
  ASSERT_EQ(seeks.size(), 2);
  EXPECT_EQ(seeks[0][0].toLongLong(), 1000);
  EXPECT_EQ(seeks[1][0].toLongLong(), 250);
  EXPECT_EQ(w.position(), 250);
  // Without audio a click asks for nothing.
  w.Reset();
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 50));
  EXPECT_EQ(seeks.size(), 2);
}

TEST(AudioWaveformWidget, TwoChannelsShareTheHeightWithASeparator) {
  cAudioWaveformWidget w;
  w.resize(300, 141);
  w.SetChannels(Silence(2, 48000), 48000);
  const QImage image = Render(w);
  // Lanes of 70 and 71 pixels: the silent waveform on the centres 35 and
  // 70 + 35, the white separator (3 pixels) on y 70.
  const QColor wave(80, 180, 255);
  EXPECT_EQ(image.pixelColor(250, 35), wave);
  EXPECT_EQ(image.pixelColor(250, 105), wave);
  EXPECT_EQ(image.pixelColor(250, 105 - 7), kGrid) << "the quarter level of the second lane (A = 31)";
  for (int y : {69, 70, 71}) EXPECT_EQ(image.pixelColor(250, y), QColor(Qt::white)) << y;
  EXPECT_NE(image.pixelColor(250, 67), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(250, 73), QColor(Qt::white));
}

TEST(AudioWaveformWidget, PlayHeadLabelMovesLeftNearTheRightEdge) {
  cAudioWaveformWidget w;
  w.resize(1000, 141);
  w.SetChannels(Silence(1, 480000), 48000);
  auto label_sides = [&](int64_t ms, int head_x) {
    w.SetPosition(ms);
    const QImage image = Render(w);
    EXPECT_EQ(image.pixelColor(head_x, 120), kHead) << ms;
    int left = 0, right = 0;
    for (int y = 2; y < 20; ++y)
      for (int x = 0; x < 1000; ++x)
        if (x != head_x && image.pixelColor(x, y) == kHead) ++(x < head_x ? left : right);
    return std::make_pair(left, right);
  };
  const auto middle = label_sides(5000, 500);
  EXPECT_EQ(middle.first, 0);
  EXPECT_GT(middle.second, 0);
  const auto edge = label_sides(9950, 995);
  EXPECT_GT(edge.first, 0);
  EXPECT_EQ(edge.second, 0);
  // The played part is shaded: the background left of the head is darker.
  const QImage image = Render(w);
  EXPECT_LT(image.pixelColor(50, 45).red(), kBackground.red());
}

}  // namespace
