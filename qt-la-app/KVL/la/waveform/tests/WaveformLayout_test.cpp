#include "la/waveform/WaveformLayout.h"

#include <gtest/gtest.h>

namespace {

QRect R(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

TEST(WaveformLayout, RectanglesFollowTheAreaScrollBarsAndShownColumns) {
  // Area 1..998 x 1..598 (a 1000 x 600 widget inset by one pixel), scroll
  // bars 16 high and 16 wide.
  const QRect area = R(1, 1, 998, 598);
  const struct {
    bool show[4];
    QRect waveform;
    QRect firstColumn;
  } cases[] = {
      // No column: the waveform starts 8 px right of the label panel (2..101).
      {{false, false, false, false}, R(109, 33, 980, 581), QRect()},
      // The Channel column (75 px) and its separator come first.
      {{true, false, false, false}, R(190, 33, 980, 581), R(109, 33, 183, 581)},
      // Two columns: each separator overlaps its column's last pixel.
      {{true, true, false, false}, R(271, 33, 980, 581), R(109, 33, 183, 581)},
  };
  for (const auto& c : cases) {
    WaveformLayout layout;
    layout.Compute(area, 16, 16, c.show, false);
    EXPECT_EQ(layout.header, R(1, 1, 997, 15));
    EXPECT_EQ(layout.ruler, R(1, 16, 997, 33));
    EXPECT_EQ(layout.labelPanel, R(2, 33, 101, 581));
    EXPECT_EQ(layout.firstSeparator, R(102, 33, 109, 581));
    EXPECT_EQ(layout.waveform, c.waveform);
    EXPECT_EQ(layout.hScrollBar, R(c.waveform.left(), 581, c.waveform.right(), 596));
    EXPECT_EQ(layout.vScrollBar, R(c.waveform.right(), 33, c.waveform.right() + 15, 581));
    if (c.show[0]) {
      EXPECT_EQ(layout.column[0], c.firstColumn);
    }
  }
}

TEST(WaveformLayout, NarrowAreaGivesAOnePixelWaveformAndTypeTwoStacksDecodeButtons) {
  const bool none[4] = {false, false, false, false};
  WaveformLayout layout;
  layout.Compute(R(1, 1, 60, 300), 16, 16, none, true);
  EXPECT_EQ(layout.waveform.left(), layout.waveform.right());
  EXPECT_EQ(layout.waveform.width(), 1);

  layout.Compute(R(1, 1, 998, 598), 16, 16, none, true);
  const int right = layout.waveform.right();
  EXPECT_EQ(layout.noteButton, R(right - 34, 581 - 68, right - 9, 581 - 43));
  EXPECT_EQ(layout.stopDecodeButton, R(right - 34, 581 - 102, right - 9, 581 - 77));
  EXPECT_EQ(layout.decodeButton, R(right - 34, 581 - 136, right - 9, 581 - 111));
}

}  // namespace
