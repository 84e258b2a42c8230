#include "LaDemoTraceView.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLabelWidth = 64;
constexpr int kRowHeight = 36;
constexpr int kPixelsPerSample = 4;
}  // namespace

LaDemoTraceView::LaDemoTraceView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(24, 24, 28));
  setPalette(p);
  setMinimumHeight(kRowHeight * 4);
}

void LaDemoTraceView::SetSamples(const QByteArray& samples, int channelCount, qint64 totalSamples) {
  samples_ = samples;
  channelCount_ = qBound(1, channelCount, 8);
  totalSamples_ = totalSamples;
  update();
}

void LaDemoTraceView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(QFont("Arial", 9));
  const int visible = qMin(samples_.size(), qMax(0, (width() - kLabelWidth) / kPixelsPerSample));
  // Rows share the height, within limits that keep edges readable.
  const int rowHeight = qBound(kRowHeight, (height() - 32) / channelCount_, 2 * kRowHeight);
  for (int c = 0; c < channelCount_; ++c) {
    const int top = 8 + c * rowHeight;
    painter.fillRect(0, top, kLabelWidth - 6, rowHeight - 8, QColor(48, 52, 60));
    painter.setPen(QColor(220, 220, 220));
    painter.drawText(QRect(6, top, kLabelWidth - 12, rowHeight - 8), Qt::AlignVCenter,
                     QStringLiteral("CH %1").arg(c));
    if (visible == 0) continue;
    const int high = top + 6;
    const int low = top + rowHeight - 14;
    QPainterPath path;
    for (int i = 0; i < visible; ++i) {
      const int y = (quint8(samples_.at(i)) >> c) & 1 ? high : low;
      const int x = kLabelWidth + i * kPixelsPerSample;
      if (i == 0)
        path.moveTo(x, y);
      else
        path.lineTo(x, y);
      path.lineTo(x + kPixelsPerSample, y);
    }
    painter.setPen(QPen(QColor::fromHsv((c * 45) % 360, 160, 250), 1.5));
    painter.drawPath(path);
  }
  painter.setPen(QColor(160, 160, 160));
  const QString summary = totalSamples_ > 0 ? tr("%1 samples captured").arg(totalSamples_) : tr("No capture");
  painter.drawText(rect().adjusted(kLabelWidth, 0, -8, -6), Qt::AlignBottom | Qt::AlignRight, summary);
}
