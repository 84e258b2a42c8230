#pragma once

#include "la/waveform/WaveformTimeScale.h"

#include <QRect>
#include <QtGlobal>

// The stretch of the capture the waveform area shows and its time scale:
// the display range (start and width in ps), the time/div step that names
// it, how far the capture reaches, and the view state saved for a later
// restore; the mapping between times and the pixel columns of the waveform
// panel. It holds no widget: the area repaints and reports range changes.
class WaveformViewport {
 public:
  qint64 start = 0;
  qint64 width = 2000000000;
  // The last time stamp of the capture: the end of the scroll range.
  qint64 lastTimestamp = 67108864;
  int timeDivIdx = WaveformTimeScale::kDefaultTimeDivIdx;
  // The first step too wide for the capture; 0 without samples, -1 to be
  // worked out again.
  int maxTimeDivIdx = 0;
  int divWidth = 100;  // pixels per division
  qint64 savedStart = -1;
  int savedTimeDivIdx = -1;

  // Column of a time in the panel; far-off times stay within two panel
  // widths on either side.
  int TimeToX(quint64 t, const QRect& panel) const;
  quint64 XToTime(int x, const QRect& panel) const;
  // Column of a time clamped to the panel's edges (cursor hit tests).
  int ClampedColumn(qint64 t, const QRect& panel) const;

  // Keeps the centre and takes width n; starts at 0 when the range would
  // begin before it or the capture is shorter than n.
  void CenterWidthAround(qint64 n);
  // Takes a time/div step for a panel panelWidth pixels wide.
  void TakeTimeDiv(int index, int panelWidth);
  // Works out maxTimeDivIdx for a capture of count samples ending at
  // lastSample; returns the display width of the last step that fits.
  qint64 UpdateMaxTimeDivIdx(int panelWidth, qint64 count, qint64 lastSample, bool stopRequested);
  // Flags: 1 the time/div step, 2 the start.
  void Save(int flags);
  bool Restore(int flags, int panelWidth);
  // Puts t in the middle, within the capture.
  void CenterOn(qint64 t, bool hasSamples);
  // Moves to t when it is out of sight; first is the first sample's time.
  void Reveal(qint64 t, qint64 first);
  // Shows [start, start + width) and names it by the step that covers it.
  void SetRange(qint64 newStart, qint64 newWidth, int panelWidth);
  // The horizontal scroll bar for a capture whose first sample is at first.
  void ScrollBarPosition(qint64 first, int* maximum, int* position) const;
};
