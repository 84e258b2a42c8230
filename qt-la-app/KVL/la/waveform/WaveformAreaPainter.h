#pragma once

#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveDrawContext.h"

#include <QRect>
#include <QStringList>

class QPainter;
class WaveformArea;

// Draws a waveform area in its two layers: the lines on the base, the texts
// on the overlay. The rows are rendered into images cached until the view
// changes; the label panel, the Channel, Value, Trigger and Activity
// columns, the ruler, the cursors and the pointer readout are drawn over
// them on every paint. It reads the area's rows, view and store and writes
// only the cached images.
class WaveformAreaPainter {
 public:
  explicit WaveformAreaPainter(WaveformArea& area) : a_(area) {}

  void paintMyGL(QPainter* base, QPainter* overlay);
  void RenderWaveformRows();

 private:
  WaveDrawContext MakeDrawContext() const;
  void DrawRow(QPainter* base, QPainter* overlay, int row, int x, int y, int w, int h);
  void DrawExpandedRow(QPainter* base, QPainter* overlay, const CHINFO& label, int row, int x, int y, int w,
                       int h);
  QStringList UnavailableTexts(const CHINFO& label) const;
  void DrawLabelPanel(QPainter* base, QPainter* overlay);
  void DrawChannelColumn(QPainter* overlay, const QRect& column);
  void DrawTriggerGlyph(QPainter* overlay, int x, int y, int code);
  void DrawValueColumn(QPainter* overlay, const QRect& column);
  void DrawTriggerColumn(QPainter* overlay, const QRect& column);
  void DrawActivityColumn(QPainter* overlay, const QRect& column);
  void DrawPointerReadout(QPainter* overlay);

  WaveformArea& a_;
};
