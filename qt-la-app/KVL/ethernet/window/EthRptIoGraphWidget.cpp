#include "ethernet/window/EthRptIoGraphWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

QString AxisNumber(double value) { return QString::number(value, 'g', 6); }

}  // namespace

double NiceStep(double range, int divisions) {
  if (range <= 0 || divisions <= 0) return 1.0;
  const double raw = range / divisions;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double r = raw / p;
  if (r <= 1) return p;
  if (r <= 2) return 2 * p;
  if (r <= 5) return 5 * p;
  return 10 * p;
}

EthRptIoGraphWidget::EthRptIoGraphWidget(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(200);
  setMouseTracking(false);
  setToolTip(tr("Click an interval to show its first packet"));
}

void EthRptIoGraphWidget::SetSeries(const QVector<double>& values, const QVector<int>& marks,
                                    double interval_seconds, const QString& y_label) {
  values_ = values;
  marks_ = marks;
  interval_ = interval_seconds > 0 ? interval_seconds : 1.0;
  y_label_ = y_label;
  update();
}

void EthRptIoGraphWidget::Clear() {
  values_.clear();
  marks_.clear();
  update();
}

QRect EthRptIoGraphWidget::PlotArea() const {
  return QRect(70, 16, std::max(width() - 90, 10), std::max(height() - 56, 10));
}

void EthRptIoGraphWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const QRect plot = PlotArea();
  const int left = plot.left(), top = plot.top(), right = plot.right(), bottom = plot.bottom();
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(left, top, plot.width() - 1, plot.height() - 1);
  if (values_.isEmpty()) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(plot, Qt::AlignCenter, tr("No data -- click \"Analysis\"."));
    return;
  }

  double max = 0;
  for (double v : values_) max = std::max(max, v);
  if (max <= 0) max = 1;
  const double y_step = NiceStep(max, 5);
  const double y_top = double(int64_t(std::ceil(max / y_step))) * y_step;
  const int n = values_.size();
  const double span = n * interval_;
  const double x_step = NiceStep(span, 8);

  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont font = painter.font();
  if (font.pointSize() > 0) font.setPointSize(std::max(7, font.pointSize() - 1));
  painter.setFont(font);

  const int plot_h = bottom - top + 1;
  const int plot_w = right - left + 1;
  for (int k = 0;; ++k) {
    const double v = k * y_step;
    if (v > y_top + y_step / 2) break;
    const int y = bottom - int(plot_h * v / y_top);
    painter.setPen(QColor(230, 230, 230));
    painter.drawLine(left + 1, y, right - 1, y);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, y - 8), QPoint(left - 7, y + 7)), Qt::AlignRight | Qt::AlignVCenter,
                     AxisNumber(v));
  }
  for (int k = 0;; ++k) {
    const double t = k * x_step;
    if (t > span + x_step / 2) break;
    const int x = left + int(plot_w * t / span);
    painter.setPen(QColor(230, 230, 230));
    painter.drawLine(x, top + 1, x, bottom - 1);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(x - 40, bottom + 4), QPoint(x + 39, bottom + 19)),
                     Qt::AlignHCenter | Qt::AlignTop, AxisNumber(t));
  }
  painter.drawText(QRect(QPoint(left, bottom + 20), QPoint(right, bottom + 35)), Qt::AlignHCenter,
                   tr("Time (s)"));
  painter.save();
  painter.translate(12, (top + bottom) / 2);
  painter.rotate(-90);
  painter.drawText(QRect(-100, -10, 200, 20), Qt::AlignCenter, y_label_);
  painter.restore();

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 40, 40));
  const int marked = std::min(values_.size(), marks_.size());
  for (int i = 0; i < marked; ++i) {
    if (marks_[i] <= 0) continue;
    const int x = left + int(plot_w * (i + 0.5) / n);
    const QPoint corners[3] = {QPoint(x - 4, top + 1), QPoint(x + 4, top + 1), QPoint(x, top + 8)};
    painter.drawPolygon(corners, 3);
  }

  const QColor line(31, 90, 166);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPolygonF points;
  points.reserve(n);
  for (int i = 0; i < n; ++i)
    points.append(QPointF(left + plot_w * (i + 0.5) / n, bottom - plot_h * values_[i] / y_top));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(line, 1.5, Qt::SolidLine));
  painter.drawPolyline(points);
  if (n <= 200) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(line);
    for (const QPointF& p : points) painter.drawEllipse(p, 2.0, 2.0);
  }
}

void EthRptIoGraphWidget::mousePressEvent(QMouseEvent* event) {
  const QRect plot = PlotArea();
  if (values_.isEmpty() || !plot.contains(event->pos())) return;
  const int n = values_.size();
  const int index = int(int64_t(event->pos().x() - plot.left()) * n / plot.width());
  if (index >= 0 && index < n) emit sigIntervalClicked(index);
}
