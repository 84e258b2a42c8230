#pragma once

#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformDecoder.h"

#include <QColor>
#include <QtGlobal>

class QPainter;

// Draws a protocol decode row: the decoder's results as hexagonal packets in
// the colours the decoder chose, joined by an idle line, or a coloured status
// box while the decoder works or has nothing to show. Results that fall into
// one pixel column are drawn as one segment, so the cost follows the width.
class DecodeRowPainter {
 public:
  struct View {
    qint64 displayStart = 0;
    qint64 displayWidth = 1;
    qint64 lastTimestamp = 0;
    qint64 recordCount = 0;
    bool liveMode = false;
  };

  DecodeRowPainter(const View& view, WaveformDecoder* decoder) : view_(view), decoder_(decoder) {}

  void Draw(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
            const QColor& colour) const;
  // The status text the row shows instead of packets; empty when it shows packets.
  QString StatusText(const CHINFO& label, QColor* fill) const;

 private:
  int Pixel(quint64 t, int x, int w) const;

  View view_;
  WaveformDecoder* decoder_;
};
