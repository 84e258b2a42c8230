#pragma once

#include "la/waveform/CHINFO.h"
#include "la/waveform/DsoStackRecord.h"

#include <QColor>
#include <QFont>

class QPainter;

// Draws a stacked oscilloscope channel on the logic time axis: a min-max
// trace (four points per pixel column, whatever the sample count), a dashed
// 8-division grid, the scale and offset texts and the offset marker.
class DsoRowPainter {
 public:
  struct View {
    qint64 displayStart = 0;
    qint64 displayWidth = 1;
    qint64 triggerTime = 0;  // logic trigger position, ps
    qint64 stackDelay = 0;   // ps
    QFont rulerFont;
  };

  DsoRowPainter(const View& view, const DsoStackRecord* record) : v_(view), r_(record) {}

  // Sample range shown, or false when it is unusable.
  bool VisibleRange(qint64* first, qint64* last) const;
  qint64 SampleTime(qint64 i) const;
  // Value in micro units at t (the sample in force); false without one.
  bool ValueAt(qint64 t, double* microUnits) const;
  void Draw(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
            const QColor& colour) const;
  void DrawGridAndScale(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                        const QColor& colour) const;

 private:
  View v_;
  const DsoStackRecord* r_;
};
