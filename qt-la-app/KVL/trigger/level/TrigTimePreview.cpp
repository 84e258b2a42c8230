#include "trigger/level/TrigTimePreview.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/ValueFormat.h"
#include "trigger/level/TrigLabelLookup.h"

namespace {

struct Frame {
  int w, h, xL, xR, yHigh, yLow, yC, yD, yM;
  explicit Frame(QSize s)
      : w(s.width()),
        h(s.height()),
        xL(int(0.1 * s.width())),
        xR(int(0.9 * s.width())),
        yHigh(int(0.1 * s.height())),
        yLow(int(0.5 * s.height())),
        yC(int(0.5 * s.height()) + 5),
        yD(int(0.3 * s.height()) + int(0.5 * s.height()) + 5),
        yM((yC + yD) / 2) {}
};

QString ValueCaption(int width, uint64_t value) {
  const QString hex = TrigLabelLookup::ValueText(uint32_t(value), width);
  return width > 1 ? hex : hex.left(hex.size() - 1);
}

void DrawMarker(QPainter& p, const Frame& f, const QString& timeText, const QPen& rightPen) {
  const QFontMetrics fm(QFont(QStringLiteral("Arial"), 9));
  const int g = (f.xR - fm.horizontalAdvance(timeText) - f.xL) / 2 - 30;
  p.drawLine(f.xL, f.yC, f.xL, f.yD);
  p.drawLine(f.xL, f.yM, f.xL + g, f.yM);
  p.drawLine(f.xR, f.yM, f.xR - g, f.yM);
  p.drawLine(f.xL, f.yM + 1, f.xL + 5, f.yM - 4);
  p.drawLine(f.xL, f.yM, f.xL + 5, f.yM + 5);
  p.drawLine(f.xR, f.yM + 1, f.xR - 5, f.yM - 4);
  p.drawLine(f.xR, f.yM, f.xR - 5, f.yM + 5);
  p.setPen(rightPen);
  p.drawLine(f.xR, f.yC, f.xR, f.yD);
}

void DrawTexts(QPainter& p, const Frame& f, const QString& valueText, const QString& timeText,
               const QPen& pen) {
  p.setPen(pen);
  p.setFont(QFont(QStringLiteral("Arial"), 9));
  p.drawText(QRect(QPoint(f.xL, f.yHigh), QPoint(f.xR - 1, f.yLow - 1)), Qt::AlignCenter, valueText);
  p.drawText(QRect(QPoint(f.xL, f.yC), QPoint(f.xR - 1, f.yD - 1)), Qt::AlignCenter, timeText);
}

QPen SolidPen() { return QPen(Qt::yellow, 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin); }

QPixmap Blank(QSize size) {
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  pixmap.fill(Qt::black);
  return pixmap;
}

}  // namespace

QPixmap DrawTimeoutPreview(QSize size, int labelWidth, uint64_t value, uint64_t timeNs, bool any) {
  QPixmap pixmap = Blank(size);
  const Frame f(pixmap.size());
  QPainter p(&pixmap);
  const QPen solid = SolidPen();
  const QPen dashed(Qt::yellow, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  p.setPen(solid);
  const uint64_t t = std::clamp<uint64_t>(timeNs, 1, 300000000000ull);
  const QString valueText = any ? QStringLiteral("Any") : ValueCaption(labelWidth, value);
  const QString timeText = QStringLiteral("Time > ") + FormatTimeValue(double(t) * 1000.0, 3, false);
  if (labelWidth <= 1 && !any) {
    const bool high = value != 0;
    const int from = high ? f.yLow : f.yHigh;
    const int to = high ? f.yHigh : f.yLow;
    p.drawLine(5, from, f.xL, from);
    p.drawLine(f.xL, from, f.xL, to);
    p.drawLine(f.xL, to, f.w - 5, to);
  } else {
    for (int level : {f.yHigh, f.yLow}) {
      const int other = level == f.yHigh ? f.yLow : f.yHigh;
      p.drawLine(5, level, f.xL - 3, level);
      p.drawLine(f.xL - 3, level, f.xL + 3, other);
      p.drawLine(f.xL + 3, other, f.w - 5, other);
    }
  }
  DrawMarker(p, f, timeText, dashed);
  DrawTexts(p, f, valueText, timeText, solid);
  return pixmap;
}

QPixmap DrawWidthPreview(QSize size, int labelWidth, uint64_t value, const QString& conditionText) {
  QPixmap pixmap = Blank(size);
  const Frame f(pixmap.size());
  QPainter p(&pixmap);
  const QPen solid = SolidPen();
  p.setPen(solid);
  if (labelWidth <= 1) {
    const bool high = value != 0;
    const int other = high ? f.yLow : f.yHigh;
    const int level = high ? f.yHigh : f.yLow;
    p.drawLine(5, other, f.xL, other);
    p.drawLine(f.xL, other, f.xL, level);
    p.drawLine(f.xL, level, f.xR, level);
    p.drawLine(f.xR, level, f.xR, other);
    p.drawLine(f.xR, other, f.w - 5, other);
  } else {
    for (int level : {f.yHigh, f.yLow}) {
      const int other = level == f.yHigh ? f.yLow : f.yHigh;
      p.drawLine(5, level, f.xL - 3, level);
      p.drawLine(f.xL - 3, level, f.xL + 3, other);
      p.drawLine(f.xL + 3, other, f.xR - 3, other);
      p.drawLine(f.xR - 3, other, f.xR + 3, level);
      p.drawLine(f.xR + 3, level, f.w - 5, level);
    }
  }
  DrawMarker(p, f, conditionText, solid);
  DrawTexts(p, f, ValueCaption(labelWidth, value), conditionText, solid);
  return pixmap;
}
