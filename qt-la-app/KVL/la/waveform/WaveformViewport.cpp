#include "la/waveform/WaveformViewport.h"

#include <cmath>

int WaveformViewport::TimeToX(quint64 t, const QRect& panel) const {
  const int L = panel.left();
  const int R = panel.right();
  const int W = R - L + 1;
  if (W == 0 || width == 0) return L;
  double x;
  if (qint64(t) >= start)
    x = L + double(qint64(t) - start) / width * W;
  else
    x = L - double(start - qint64(t)) / width * W;
  x = qBound(double(L - 2 * W), x, double(R + 2 * W));
  return int(x);
}

quint64 WaveformViewport::XToTime(int x, const QRect& panel) const {
  const int L = panel.left();
  const int W = panel.width();
  if (W == 0) return quint64(start);
  double t;
  if (x >= L)
    t = start + double(x - L) / W * width;
  else
    t = start - double(L - x) / W * width;
  return t < 0 ? 0 : quint64(t);
}

int WaveformViewport::ClampedColumn(qint64 t, const QRect& panel) const {
  if (t < start) return panel.left();
  if (t > start + width) return panel.right();
  return int(double(t - start) * panel.width() / double(qMax<qint64>(1, width))) + panel.left();
}

void WaveformViewport::CenterWidthAround(qint64 n) {
  const qint64 c = start + width / 2;
  if (lastTimestamp < n || c - n / 2 < 0)
    start = 0;
  else
    start = qMin(lastTimestamp, c) - n / 2;
  width = qMax<qint64>(1, n);
}

void WaveformViewport::TakeTimeDiv(int index, int panelWidth) {
  timeDivIdx = index;
  CenterWidthAround(WaveformTimeScale::DisplayWidthFor(index, panelWidth, divWidth));
}

qint64 WaveformViewport::UpdateMaxTimeDivIdx(int panelWidth, qint64 count, qint64 lastSample,
                                             bool stopRequested) {
  if (panelWidth < 0) {
    maxTimeDivIdx = -1;
    return 0;
  }
  if (stopRequested || count == 0) {
    maxTimeDivIdx = 0;
    return 0;
  }
  const double d = double(panelWidth) / divWidth;
  const double T = double(lastSample);
  int index = 2;
  while (index < WaveformTimeScale::kTimeDivCount - 1 &&
         d * double(WaveformTimeScale::TimeDivValue(index)) < T)
    ++index;
  maxTimeDivIdx = index + 1;
  return qint64(d * double(WaveformTimeScale::TimeDivValue(index)));
}

void WaveformViewport::Save(int flags) {
  if (flags & 1) savedTimeDivIdx = timeDivIdx;
  if (flags & 2) savedStart = start;
}

bool WaveformViewport::Restore(int flags, int panelWidth) {
  if (flags & 1) {
    if (savedTimeDivIdx < 0) return false;
    TakeTimeDiv(savedTimeDivIdx, panelWidth);
  }
  if (flags & 2) {
    if (savedStart < 0) return false;
    start = savedStart;
  }
  return true;
}

void WaveformViewport::CenterOn(qint64 t, bool hasSamples) {
  const qint64 h = width / 2;
  if (t < h)
    start = 0;
  else if (lastTimestamp < t + h)
    start = lastTimestamp - h;
  else
    start = t - h;
  if (!hasSamples || start < 0) start = 0;
}

void WaveformViewport::Reveal(qint64 t, qint64 first) {
  if (t >= start && t <= start + width) return;
  start = t - width / 2;
  if (lastTimestamp < width || t < width / 2)
    start = first;
  else if (t > lastTimestamp)
    start = lastTimestamp - width / 2;
}

void WaveformViewport::SetRange(qint64 newStart, qint64 newWidth, int panelWidth) {
  start = qMax<qint64>(0, newStart);
  width = qMax<qint64>(1, newWidth);
  // The time/div text and the zoom steps continue from the step that covers
  // the range now shown.
  if (panelWidth > 0) {
    const int index = WaveformTimeScale::FirstTimeDivIndexAtLeast(quint64(width * divWidth / panelWidth));
    if (index >= 0) timeDivIdx = index;
  }
}

void WaveformViewport::ScrollBarPosition(qint64 first, int* maximum, int* position) const {
  *maximum = 0;
  *position = 0;
  if (width == 0) return;
  const qint64 total = lastTimestamp - first;
  *maximum = int(qMin<qint64>(total / width, 1000000));
  // A capture of one record (or all at one time) has no length to scroll:
  // the position stays 0 instead of dividing by a zero total.
  if (first < lastTimestamp && total > 0) {
    *position = int(std::floor(double(start - first) / double(total) * *maximum + 0.5));
    if (start + width < lastTimestamp) {
      if (*position == 0 && start > 0) *position = 1;
    } else {
      *position = *maximum;
    }
  }
  *position = qBound(0, *position, *maximum);
}
