#pragma once

#include <QRect>

// The fixed regions of the waveform area: the cursor bar (header) and the
// time ruler across the top, the label panel, up to four information
// columns each followed by an 8-px separator, the waveform rectangle and the
// two scroll bars. Rectangles have inclusive corners.
struct WaveformLayout {
  static constexpr int kColumns = 4;  // Channel, Value, Trigger, Activity

  QRect header;
  QRect ruler;
  QRect labelPanel{0, 0, 100, 150};
  QRect firstSeparator;
  QRect column[kColumns]{{0, 0, 75, 1}, {0, 0, 75, 1}, {0, 0, 75, 1}, {0, 0, 75, 1}};
  QRect columnSeparator[kColumns];
  QRect waveform;
  QRect hScrollBar;
  QRect vScrollBar;
  QRect noteButton;
  QRect stopDecodeButton;
  QRect decodeButton;

  // Lays out the regions in area (the widget's rectangle inset by one pixel)
  // with scroll bars g high and v wide; the label panel and the columns keep
  // their widths.
  void Compute(const QRect& area, int g, int v, const bool showColumn[kColumns], bool stackDecodeButtons);
  bool operator==(const WaveformLayout& o) const;
  bool operator!=(const WaveformLayout& o) const { return !(*this == o); }
};
