#include "widgets/QtWaitingSpinner.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

QtWaitingSpinner::QtWaitingSpinner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
  connect(m_timer, &QTimer::timeout, this, &QtWaitingSpinner::rotate);
  UpdateSize();
  UpdateTimer();
  hide();
}

void QtWaitingSpinner::SetColor(const QColor& color) { m_color = color; }

void QtWaitingSpinner::SetRoundness(double percent) { m_roundness = qBound(0.0, percent, 100.0); }

void QtWaitingSpinner::SetMinimumTrailOpacity(double percent) { m_minimumTrailOpacity = percent; }

void QtWaitingSpinner::SetTrailFadePercentage(double percent) { m_trailFadePercentage = percent; }

void QtWaitingSpinner::SetRevolutionsPerSecond(int revolutions) {
  m_revolutionsPerSecond = revolutions;
  UpdateTimer();
}

void QtWaitingSpinner::SetLineCount(int lines) {
  m_lines = lines;
  m_counter = 0;
  UpdateTimer();
}

void QtWaitingSpinner::SetLineLength(int pixels) {
  m_lineLength = pixels;
  UpdateSize();
}

void QtWaitingSpinner::SetLineWidth(int pixels) {
  m_lineWidth = pixels;
  UpdateSize();
}

void QtWaitingSpinner::SetInnerRadius(int pixels) {
  m_innerRadius = pixels;
  UpdateSize();
}

int QtWaitingSpinner::Interval() const {
  const int perSecond = m_lines * m_revolutionsPerSecond;
  return perSecond > 0 ? 1000 / perSecond : 1000;
}

void QtWaitingSpinner::UpdateSize() {
  const int side = 2 * (m_innerRadius + m_lineLength);
  setFixedSize(side, side);
}

void QtWaitingSpinner::UpdateTimer() { m_timer->setInterval(Interval()); }

void QtWaitingSpinner::start() {
  m_spinning = true;
  show();
  if (!m_timer->isActive()) {
    m_timer->start();
    m_counter = 0;
  }
}

void QtWaitingSpinner::stop() {
  m_spinning = false;
  hide();
  if (m_timer->isActive()) {
    m_timer->stop();
    m_counter = 0;
  }
}

void QtWaitingSpinner::rotate() {
  ++m_counter;
  if (m_counter >= m_lines) m_counter = 0;
  update();
}

QColor QtWaitingSpinner::LineColor(int distance) const {
  QColor color = m_color;
  if (distance == 0) return color;
  const int threshold = static_cast<int>(std::ceil((m_lines - 1) * m_trailFadePercentage / 100.0));
  const double minimumAlpha = m_minimumTrailOpacity / 100.0;
  if (distance > threshold) {
    color.setAlphaF(qBound(0.0, minimumAlpha, 1.0));
    return color;
  }
  const double alpha = color.alphaF();
  const double faded = alpha - (alpha - minimumAlpha) / (threshold + 1) * distance;
  color.setAlphaF(qBound(0.0, faded, 1.0));
  return color;
}

void QtWaitingSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::transparent);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (m_counter >= m_lines) m_counter = 0;
  painter.setPen(Qt::NoPen);
  const int centre = m_innerRadius + m_lineLength;
  for (int i = 0; i < m_lines; ++i) {
    painter.save();
    painter.translate(centre, centre);
    painter.rotate(i * 360.0 / m_lines);
    painter.translate(m_innerRadius, 0);
    int distance = m_counter - i;
    if (distance < 0) distance += m_lines;
    painter.setBrush(LineColor(distance));
    painter.drawRoundedRect(QRectF(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness,
                            m_roundness, Qt::RelativeSize);
    painter.restore();
  }
}
