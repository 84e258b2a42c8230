#pragma once

#include "la/waveform/CURSOR_INFO.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QtGlobal>

class QPainter;

// The time ruler with its tick labels, grid lines and trigger mark, and the
// 26 cursors with their lettered tags and the distances between them.
class TimeRulerPainter {
 public:
  struct View {
    QRect header;     // the time/div row; cursor tags sit in its bottom 18 px
    QRect ruler;
    QRect waveform;
    QRect labelPanel;
    qint64 displayStart = 0;
    qint64 displayWidth = 1;
    int divWidth = 100;
    bool triggerValid = false;
    qint64 triggerTime = 0;
    qint64 captureTimeMs = 0;
    bool dashLines = true;        // Option 21
    bool cursorDistances = true;  // Option 18
    QColor background;
    QFont rulerFont;
    QFont headerFont;
    QFont cursorFont;
  };

  explicit TimeRulerPainter(const View& view) : v_(view) {}

  void DrawTimeRuler(QPainter* base, QPainter* overlay) const;
  void DrawCursors(QPainter* base, QPainter* overlay, const CURSOR_INFO& cursors) const;
  // Pixel column of a cursor time, clamped to the waveform rectangle.
  int CursorX(qint64 time) const;
  static QPen DashPen();

 private:
  void DrawTag(QPainter* overlay, int x, int bottom, int height, int cursor) const;

  View v_;
};
