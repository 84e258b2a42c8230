#include "la/waveform/WaveformLayout.h"

void WaveformLayout::Compute(const QRect& area, int g, int v, const bool showColumn[kColumns],
                             bool stackDecodeButtons) {
  const int X1 = area.left(), Y1 = area.top(), X2 = area.right(), Y2 = area.bottom();
  header = QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y1 + g - 2));
  ruler = QRect(QPoint(X1, Y1 + g - 1), QPoint(X2 - 1, Y1 + 2 * g));
  const int y0 = Y1 + 2 * g;
  const int y1 = Y2 - g - 1;
  const int panelWidth = labelPanel.width();
  labelPanel = QRect(QPoint(X1 + 1, y0), QPoint(X1 + panelWidth, y1));
  firstSeparator = QRect(QPoint(labelPanel.right() + 1, y0), QPoint(labelPanel.right() + 8, y1));
  int t = labelPanel.right() + 8;
  for (int k = 0; k < kColumns; ++k) {
    if (!showColumn[k]) continue;
    const int w = column[k].width();
    column[k] = QRect(QPoint(t, y0), QPoint(t + w - 1, y1));
    columnSeparator[k] = QRect(QPoint(column[k].right(), y0), QPoint(column[k].right() + 7, y1));
    t = columnSeparator[k].right();
  }
  const int right = (X2 - v - 1 > t) ? X2 - v - 2 : t;
  waveform = QRect(QPoint(t, y0), QPoint(qMax(t, right), y1));
  hScrollBar = QRect(QPoint(waveform.left(), y1), QPoint(waveform.right(), y1 + g - 1));
  vScrollBar = QRect(QPoint(waveform.right(), y0), QPoint(waveform.right() + v - 1, y1));
  noteButton = QRect(QPoint(waveform.right() - 34, y1 - 68), QPoint(waveform.right() - 9, y1 - 43));
  if (stackDecodeButtons) {
    stopDecodeButton = QRect(QPoint(waveform.right() - 34, y1 - 102), QPoint(waveform.right() - 9, y1 - 77));
    decodeButton = QRect(QPoint(waveform.right() - 34, y1 - 136), QPoint(waveform.right() - 9, y1 - 111));
  }
}

bool WaveformLayout::operator==(const WaveformLayout& o) const {
  for (int k = 0; k < kColumns; ++k) {
    if (column[k] != o.column[k] || columnSeparator[k] != o.columnSeparator[k]) return false;
  }
  return header == o.header && ruler == o.ruler && labelPanel == o.labelPanel && firstSeparator == o.firstSeparator &&
         waveform == o.waveform && hScrollBar == o.hScrollBar && vScrollBar == o.vScrollBar;
}
