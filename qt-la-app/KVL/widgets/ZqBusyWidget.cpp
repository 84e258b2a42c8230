#include "widgets/ZqBusyWidget.h"

#include <QPainter>

#include "widgets/QtWaitingSpinner.h"

ZqBusyWidget::ZqBusyWidget(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
  if (parent) setGeometry(parent->rect());
  m_spinner = new QtWaitingSpinner(this);
  m_spinner->setObjectName(QStringLiteral("busySpinner"));
  m_spinner->SetRoundness(70);
  m_spinner->SetMinimumTrailOpacity(15);
  m_spinner->SetTrailFadePercentage(70);
  m_spinner->SetLineCount(12);
  m_spinner->SetLineLength(10);
  m_spinner->SetLineWidth(5);
  m_spinner->SetInnerRadius(10);
  m_spinner->SetRevolutionsPerSecond(1);
  m_spinner->SetColor(QColor(0, 162, 232, 255));
  CenterSpinner(parent ? parent->rect() : rect());
  m_spinner->start();
}

void ZqBusyWidget::SetText(const QString& text) {
  m_text = text;
  update();
}

void ZqBusyWidget::CenterSpinner(const QRect& area) {
  const int x = (area.left() + area.right()) / 2;
  const int y = (area.top() + area.bottom()) / 2;
  m_spinner->move(x - m_spinner->width() / 2, y - m_spinner->height() / 2);
}

void ZqBusyWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor shade = palette().color(QPalette::Dark);
  shade.setAlpha(150);
  painter.fillRect(rect(), shade);
  if (!m_text.isEmpty()) painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, m_text);
}
