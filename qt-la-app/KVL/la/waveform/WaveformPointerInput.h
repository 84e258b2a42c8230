#pragma once

#include <QPoint>

class WaveformArea;

// What the pointer and the wheel do on a waveform area: which cursor or row
// lies under a point, snapping a cursor to the nearest edge of the channel
// under it, stepping and dragging an analog row's scale and offset, and
// scrolling the label list. It works on the area's view, rows and cursors
// and tells the area to repaint.
class WaveformPointerInput {
 public:
  explicit WaveformPointerInput(WaveformArea& area) : a_(area) {}

  // The cursor at a point, -1 none: on the waveform within a pixel of its
  // line; in the ruler within four pixels, several cursors on one column
  // taking turns from the top.
  static int HitTestCursor(const WaveformArea& area, const QPoint& pos);
  void SnapCursorToEdge(const QPoint& pos, int cursor);
  // The type of the row at y (0 for a channel of an expanded row, -1 none
  // or no data) and its channel.
  static int HitTestLabelRow(const WaveformArea& area, int y, int* channel);
  void StepAnalogScale(int row, int steps);
  void DragAnalogOffset(int row, const QPoint& mouse);
  static int HitTestAnalogMarker(const WaveformArea& area, const QPoint& mouse);
  void ScrollLabelsByWheel(int steps);

 private:
  WaveformArea& a_;
};
