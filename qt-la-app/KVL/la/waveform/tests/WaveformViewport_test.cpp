#include "la/waveform/WaveformViewport.h"

#include <gtest/gtest.h>

// The view of the capture without the widget: mapping times to columns and
// back, and moving the range within the capture.
namespace {

// A panel of 1000 columns from x = 100, showing 1,000,000 ps from 5,000,000.
WaveformViewport View() {
  WaveformViewport v;
  v.start = 5000000;
  v.width = 1000000;
  v.lastTimestamp = 20000000;
  return v;
}
const QRect kPanel(100, 0, 1000, 300);

TEST(WaveformViewport, TimesAndColumnsMapBothWays) {
  const WaveformViewport v = View();
  const struct {
    quint64 time;
    int x;
  } rows[] = {{5000000, 100}, {5500000, 600}, {5999000, 1099}, {4000000, -900}, {1000000000, 3099}};
  for (const auto& r : rows) EXPECT_EQ(v.TimeToX(r.time, kPanel), r.x) << r.time;
  EXPECT_EQ(v.XToTime(100, kPanel), 5000000u);
  EXPECT_EQ(v.XToTime(600, kPanel), 5500000u);
  EXPECT_EQ(v.XToTime(0, kPanel), 4900000u);
  WaveformViewport early = View();
  early.start = 0;
  EXPECT_EQ(early.XToTime(0, kPanel), 0u) << "no negative times";
  // Cursors off the view sit on the panel's edges.
  EXPECT_EQ(v.ClampedColumn(0, kPanel), 100);
  EXPECT_EQ(v.ClampedColumn(7000000, kPanel), 1099);
  EXPECT_EQ(v.ClampedColumn(5250000, kPanel), 350);
}

TEST(WaveformViewport, MovesStayWithinTheCapture) {
  WaveformViewport v = View();
  v.CenterOn(19900000, true);
  EXPECT_EQ(v.start, 19500000) << "the end of the capture stays in sight";
  v.CenterOn(100000, true);
  EXPECT_EQ(v.start, 0);
  v.CenterOn(10000000, false);
  EXPECT_EQ(v.start, 0) << "without samples the view starts at 0";

  v = View();
  v.Reveal(5200000, 0);
  EXPECT_EQ(v.start, 5000000) << "a time in sight does not move the view";
  v.Reveal(12000000, 0);
  EXPECT_EQ(v.start, 11500000);
  v.Reveal(30000000, 0);
  EXPECT_EQ(v.start, 19500000);

  v = View();
  v.CenterWidthAround(200000);
  EXPECT_EQ(v.start, 5400000);
  EXPECT_EQ(v.width, 200000);
  v.CenterWidthAround(50000000);
  EXPECT_EQ(v.start, 0) << "wider than the capture";
}

TEST(WaveformViewport, RangeNamesItsTimeDivStepAndRestoresSavedState) {
  WaveformViewport v = View();
  v.SetRange(-5, 1000000, 1000);  // 100 columns a division: 100,000 ps/div
  EXPECT_EQ(v.start, 0);
  EXPECT_EQ(WaveformTimeScale::TimeDivValue(v.timeDivIdx), 100000u);
  v.SetRange(0, 0, 1000);
  EXPECT_EQ(v.width, 1);

  v = View();
  EXPECT_FALSE(v.Restore(1, 1000)) << "nothing saved";
  v.Save(3);
  v.SetRange(9000000, 3000000, 1000);
  ASSERT_TRUE(v.Restore(2, 1000));
  EXPECT_EQ(v.start, 5000000);
  EXPECT_EQ(v.width, 3000000) << "only the start was asked back";
}

TEST(WaveformViewport, ScrollBarFollowsTheRange) {
  const struct {
    qint64 start, width, last;
    int maximum, position;
  } rows[] = {
      {0, 1000000, 20000000, 20, 0},                                 // at the beginning
      {100, 1000000, 20000000, 20, 1},                               // just off the beginning is not 0
      {19000000, 1000000, 20000000, 20, 20},                         // at the end
      {9500000, 1000000, 20000000, 20, 10},  {0, 1000000, 0, 0, 0},  // one record: nothing to scroll
  };
  for (const auto& r : rows) {
    WaveformViewport v;
    v.start = r.start;
    v.width = r.width;
    v.lastTimestamp = r.last;
    int maximum = -1, position = -1;
    v.ScrollBarPosition(0, &maximum, &position);
    EXPECT_EQ(maximum, r.maximum) << r.start;
    EXPECT_EQ(position, r.position) << r.start;
  }
}

TEST(WaveformViewport, MaxTimeDivStepCoversTheCapture) {
  WaveformViewport v;
  EXPECT_EQ(v.UpdateMaxTimeDivIdx(1000, 0, 0, false), 0);
  EXPECT_EQ(v.maxTimeDivIdx, 0);
  EXPECT_EQ(v.UpdateMaxTimeDivIdx(-1, 10, 100, false), 0);
  EXPECT_EQ(v.maxTimeDivIdx, -1);
  // Ten divisions: 1 us/div covers a 10 us capture.
  EXPECT_EQ(v.UpdateMaxTimeDivIdx(1000, 10, 10000000, false), 10000000);
  EXPECT_EQ(WaveformTimeScale::TimeDivValue(v.maxTimeDivIdx - 1), 1000000u);
}

}  // namespace
