#include "la/waveform/TimeRulerPainter.h"

#include "core/ValueFormat.h"
#include "la/waveform/WaveformPalette.h"
#include "la/waveform/WaveformTimeScale.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

QPen TimeRulerPainter::DashPen() {
  QPen pen(QColor(0, 110, 110), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
  pen.setDashPattern({2, 3});
  return pen;
}

void TimeRulerPainter::DrawTimeRuler(QPainter* base, QPainter* overlay) const {
  const QRect& r = v_.ruler;
  const QRect& wf = v_.waveform;
  base->fillRect(QRect(QPoint(r.left(), r.top() - 1), QPoint(r.right() - 1, r.bottom() - 2)), QColor(192, 192, 192));
  const int W = wf.width();
  if (W <= 0 || v_.displayWidth <= 0) return;
  overlay->setFont(v_.rulerFont);
  const int H = r.height();
  const int minor = qMax(1, v_.divWidth / 4);
  const int major = minor * 4;
  const qint64 step = v_.displayWidth / W * major;
  const int tickBottom = r.bottom() - 1;
  static const int kDivisors[4] = {3, 7, 5, 7};
  auto tick = [&](int X, int index) {
    if (X < wf.left() || X > wf.right()) return;
    base->setPen(Qt::black);
    base->drawLine(X, tickBottom, X, tickBottom - H / kDivisors[((index % 4) + 4) % 4]);
  };
  auto label = [&](int X, const QString& text) {
    const QRect box(QPoint(X - v_.divWidth / 2, r.top() + 1), QPoint(X - v_.divWidth / 2 + v_.divWidth - 1, r.top() + H / 2 - 1));
    overlay->setPen(Qt::black);
    overlay->drawText(box, Qt::AlignCenter, text);
    if (v_.dashLines) {
      base->setPen(DashPen());
      base->drawLine(X, wf.top(), X, wf.bottom());
    }
  };
  auto timeText = [&](qint64 t) {
    const QString s = FormatTimeText(quint64(t < 0 ? -t : t), false, true, false);
    return t < 0 ? "-" + s : s;
  };
  const bool triggerInView = v_.triggerValid && v_.triggerTime >= v_.displayStart &&
                             v_.triggerTime <= v_.displayStart + v_.displayWidth;
  if (triggerInView) {
    const int A = wf.left() + int(double(v_.triggerTime - v_.displayStart) * W / double(v_.displayWidth));
    for (int k = 0, X = A; X <= wf.right(); ++k, X += major) label(X, timeText(k * step));
    for (int k = 1, X = A - major; X >= wf.left(); ++k, X -= major) label(X, timeText(-k * step));
    for (int k = 0, X = A; X <= wf.right(); ++k, X += minor) tick(X, k);
    for (int k = 1, X = A - minor; X >= wf.left(); ++k, X -= minor) tick(X, k);
    QPolygon marker;
    marker << QPoint(A, tickBottom) << QPoint(A - 5, tickBottom - 5) << QPoint(A + 4, tickBottom - 4);
    base->setPen(Qt::red);
    base->setBrush(Qt::red);
    base->drawPolygon(marker);
    base->setBrush(Qt::NoBrush);
  } else {
    const qint64 origin = v_.triggerValid ? v_.triggerTime : 0;
    for (int k = 1, X = wf.left() + major; X <= wf.right(); ++k, X += major) {
      label(X, timeText(v_.displayStart + k * step - origin));
    }
    for (int k = 0, X = wf.left(); X <= wf.right(); ++k, X += minor) tick(X, k);
  }
  if (v_.captureTimeMs != 0) {
    overlay->setFont(v_.headerFont);
    overlay->setPen(Qt::black);
    const QString text = "Acquired: " + QDateTime::fromMSecsSinceEpoch(v_.captureTimeMs).toString("hh:mm:ss.zzz");
    overlay->drawText(QRect(QPoint(v_.labelPanel.left(), r.top() + 1), QPoint(wf.left() - 1, r.bottom() - 2)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
  }
}

int TimeRulerPainter::CursorX(qint64 time) const {
  const QRect& wf = v_.waveform;
  if (time < v_.displayStart || v_.displayWidth <= 0) return wf.left();
  const double x = wf.left() + double(time - v_.displayStart) * wf.width() / double(v_.displayWidth) + 0.99;
  return int(qMin<double>(x, wf.right()));
}

void TimeRulerPainter::DrawTag(QPainter* overlay, int x, int bottom, int height, int cursor) const {
  // An opaque tag in the cursor's colour with a pointed foot over the line.
  const QColor c = WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(cursor));
  const int top = bottom - 18;
  const int sliceBottom = qMin(bottom, top + height) - 1;
  QPolygon tag;
  tag << QPoint(x - 4, top) << QPoint(x + 6, top) << QPoint(x + 6, qMin(sliceBottom, bottom - 5))
      << QPoint(x + 1, sliceBottom) << QPoint(x - 4, qMin(sliceBottom, bottom - 5));
  overlay->setPen(c.darker(150));
  overlay->setBrush(c);
  overlay->drawPolygon(tag);
  overlay->setBrush(Qt::NoBrush);
}

void TimeRulerPainter::DrawCursors(QPainter* base, QPainter* overlay, const CURSOR_INFO& cursors) const {
  const QRect& hd = v_.header;
  base->fillRect(hd, v_.background);
  overlay->setCompositionMode(QPainter::CompositionMode_Source);
  overlay->fillRect(QRect(hd.left(), hd.top(), hd.width(), qMin(19, hd.height())), v_.background);
  overlay->setCompositionMode(QPainter::CompositionMode_SourceOver);
  overlay->setFont(v_.cursorFont);
  const int rowBottom = hd.bottom();
  int xs[CURSOR_INFO::kCount];
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) xs[i] = CursorX(cursors.time[i]);
  for (int i = CURSOR_INFO::kCount - 1; i >= 0; --i) {
    if (!cursors.enabled[i]) continue;
    int k = 0, v = 0;
    for (int j = 0; j < CURSOR_INFO::kCount; ++j) {
      if (!cursors.enabled[j] || xs[j] != xs[i]) continue;
      ++k;
      if (j < i) ++v;
    }
    const int x = xs[i];
    const int p = WaveformPalette::CursorColourIndex(i);
    if (v == 0) {
      base->setPen(WaveformPalette::RowColour(p));
      base->drawLine(x, v_.ruler.top() - 2, x, v_.waveform.bottom());
    }
    if (v < 9) {
      const int m = qMin(k, 9);
      const int B = m < 2 ? 18 : 18 + 18 * (v - m + 1) / m;
      DrawTag(overlay, x, rowBottom, B, i);
    }
    if (v == 0) {
      const QChar letter('A' + i);
      const int right = (letter == 'B' || letter == 'D') ? x + 6 : x + 4;
      overlay->setPen(WaveformPalette::TagLetterColour(p));
      overlay->drawText(QRect(QPoint(x - 4, rowBottom - 18), QPoint(right, rowBottom - 1)),
                        Qt::AlignHCenter | Qt::AlignTop, QString(letter));
    }
  }
  if (v_.cursorDistances) {
    std::vector<int> order;
    for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
      if (cursors.enabled[i]) order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return cursors.time[a] < cursors.time[b]; });
    const QFontMetrics fm(overlay->font());
    for (size_t n = 1; n < order.size(); ++n) {
      const int a = order[n - 1], b = order[n];
      const int xa = xs[a], xb = xs[b];
      if (xb - xa - 11 < fm.horizontalAdvance("-0s-")) continue;
      const QString text = FormatTimeValue(double(cursors.time[b] - cursors.time[a]), 3, true);
      const QRect box(QPoint(xa + 7, rowBottom - 18), QPoint(xb - 5, rowBottom));
      const int tw = fm.horizontalAdvance(text);
      if (tw > box.width()) continue;
      overlay->setPen(QColor(120, 120, 120));
      overlay->drawText(box, Qt::AlignCenter, text);
      const int mid = (rowBottom - 9);
      const int textLeft = box.center().x() - tw / 2 - 1;
      const int textRight = box.center().x() + tw / 2 + 1;
      overlay->setPen(QColor(160, 160, 160));
      overlay->drawLine(xa + 7, mid, textLeft, mid);
      overlay->drawLine(textRight, mid, xb - 5, mid);
      if (textLeft - (xa + 7) > 5) {
        overlay->drawLine(xa + 7, mid, xa + 9, mid - 2);
        overlay->drawLine(xa + 7, mid, xa + 9, mid + 2);
        overlay->drawLine(xb - 5, mid, xb - 7, mid - 2);
        overlay->drawLine(xb - 5, mid, xb - 7, mid + 2);
      }
    }
  }
  overlay->setPen(Qt::black);
  overlay->setFont(v_.headerFont);
}
