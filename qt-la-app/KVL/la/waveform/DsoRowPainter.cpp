#include "la/waveform/DsoRowPainter.h"

#include "la/waveform/TimeRulerPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

qint64 DsoRowPainter::SampleTime(qint64 i) const {
  return v_.triggerTime + v_.stackDelay + (i - r_->triggerIndex) * r_->sampleInterval;
}

bool DsoRowPainter::VisibleRange(qint64* first, qint64* last) const {
  if (!r_ || !r_->HasWaveform()) return false;
  const qint64 n = r_->SampleCount();
  const qint64 origin = v_.triggerTime + v_.stackDelay;
  auto index = [&](qint64 t) {
    return qint64(std::floor(double(t - origin) / double(r_->sampleInterval))) + r_->triggerIndex;
  };
  *first = qMax<qint64>(0, index(v_.displayStart));
  *last = qMin<qint64>(n - 1, index(v_.displayStart + v_.displayWidth) + 1);
  return *first <= *last && *first < n && *last >= 0;
}

bool DsoRowPainter::ValueAt(qint64 t, double* microUnits) const {
  if (!r_ || !r_->HasWaveform()) return false;
  const qint64 i =
      qint64(std::floor(double(t - v_.triggerTime - v_.stackDelay) / double(r_->sampleInterval))) + r_->triggerIndex;
  if (i < 0 || i >= r_->SampleCount()) return false;
  double value = r_->Scaled(i) * r_->gain + r_->offsetTerm;
  if (r_->IsMillivolts()) value /= 1000;
  *microUnits = value * 1e6;
  return true;
}

void DsoRowPainter::DrawGridAndScale(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w,
                                     int h, const QColor& colour) const {
  base->setPen(TimeRulerPainter::DashPen());
  const int centre = y + h / 2;
  for (int k = -4; k <= 4; ++k) base->drawLine(x, centre + k * (h / 8), x + w - 1, centre + k * (h / 8));
  const bool current = r_ && (r_->probeFlags & 1);
  static const char* kVolts[] = {"uV", "mV", "V", "kV"};
  static const char* kAmps[] = {"uA", "mA", "A", "kA"};
  double scale = double(label.analogScale == 0 ? 1000000 : label.analogScale);
  int unit = 0;
  while (std::fabs(scale) >= 1000 && unit < 3) {
    scale /= 1000;
    ++unit;
  }
  const QString text = QString("%1 %2/Div \nOffset %3 Scale")
                           .arg(scale)
                           .arg(current ? kAmps[unit] : kVolts[unit])
                           .arg(label.analogOffset / 10.0, 0, 'g');
  const QFont saved = overlay->font();
  overlay->setFont(v_.rulerFont);
  overlay->setPen(colour);
  overlay->drawText(QRect(x, y, w - 4, h), Qt::AlignRight | Qt::AlignTop, text);
  overlay->setFont(saved);
  const int r = (centre + 4 * (h / 8)) - int((label.analogOffset / 10.0 + 4) * (h / 8));
  QPolygon marker;
  if (r < y) marker << QPoint(x + 6, y) << QPoint(x + 12, y + 6) << QPoint(x, y + 6);
  else if (r > y + h) marker << QPoint(x + 6, y + h) << QPoint(x + 12, y + h - 6) << QPoint(x, y + h - 6);
  else marker << QPoint(x, r - 9) << QPoint(x, r + 9) << QPoint(x + 9, r);
  base->setPen(colour);
  base->setBrush(colour);
  base->drawPolygon(marker);
  base->setBrush(Qt::NoBrush);
}

void DsoRowPainter::Draw(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                         const QColor& colour) const {
  qint64 first = 0, last = 0;
  if (w <= 0 || h <= 0 || !VisibleRange(&first, &last)) return;
  base->save();
  base->setClipRect(QRect(x, y, w, h));
  const double scale = double(label.analogScale == 0 ? 1000000 : label.analogScale);
  double H = r_->IsMillivolts() ? std::floor(scale / 1000) * 8 : scale / 1e6 * 8;
  if (H < 1) H = 8000;
  const double Vo = (label.analogOffset / 10.0 + 4) * H / 8;
  auto ypos = [&](double d) { return (y + h - 2) - ((h - 4) * (d + Vo) + H / 2) / H; };
  auto value = [&](qint64 i) { return r_->Scaled(i) * r_->gain - r_->offsetTerm; };
  // Min-max per pixel column: first, maximum, minimum, last.
  QPainterPath path;
  int column = -1;
  double firstV = 0, maxV = 0, minV = 0, lastV = 0;
  auto flush = [&]() {
    if (column < 0) return;
    const double px = x + column;
    if (path.elementCount() == 0) path.moveTo(px, ypos(firstV));
    else path.lineTo(px, ypos(firstV));
    path.lineTo(px, ypos(maxV));
    path.lineTo(px, ypos(minV));
    path.lineTo(px, ypos(lastV));
  };
  for (qint64 i = first; i <= last; ++i) {
    const int c = int(std::floor(double(SampleTime(i) - v_.displayStart) * w / double(v_.displayWidth)));
    const double d = value(i);
    if (c != column) {
      flush();
      column = c;
      firstV = maxV = minV = lastV = d;
    } else {
      maxV = qMax(maxV, d);
      minV = qMin(minV, d);
      lastV = d;
    }
  }
  flush();
  DrawGridAndScale(base, overlay, label, x, y, w, h, colour);
  base->setPen(QPen(colour, 1));
  base->drawPath(path);
  base->restore();
}
