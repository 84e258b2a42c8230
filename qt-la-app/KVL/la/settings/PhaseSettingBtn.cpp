#include "la/settings/PhaseSettingBtn.h"

#include <QPainter>

PhaseSettingBtn::PhaseSettingBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFont(QFont("Arial", 9));
}

void PhaseSettingBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f(font().family(), qMax(1, font().pointSize() - 1));
  f.setWeight(2);
  f.setItalic(false);
  p.setFont(f);
  QRect r = rect();
  if (!m_fShowValue) {
    p.setPen(palette().buttonText().color());
    p.drawText(r, Qt::AlignCenter, text());
  } else {
    const int w = (r.right() - r.left() + 1) * 6 / 11;
    p.setPen(palette().buttonText().color());
    p.drawText(QRect(QPoint(r.left() + 2, r.top()), QPoint(w, r.bottom())), Qt::AlignCenter, text());
    p.setPen(QColor("gray"));
    p.drawLine(w + 1, r.top() + 2, w + 1, r.bottom() - 4);
    const QRect valueRect(QPoint(w + 1, r.top()), QPoint(r.right(), r.bottom()));
    if (m_iValue < 0) {
      p.setPen(QColor(125, 0, 255));
      p.drawText(valueRect, Qt::AlignCenter, QString::number(m_iValue));
    } else if (m_iValue > 0) {
      p.setPen(QColor(22, 190, 0));
      p.drawText(valueRect, Qt::AlignCenter, "+" + QString::number(m_iValue));
    } else {
      p.setPen(QColor("gray"));
      p.drawText(valueRect, Qt::AlignCenter, "+0");
    }
  }
  r.adjust(0, 0, -1, -1);
  const bool pressed = isDown();
  p.setPen(pressed ? QColor("gray") : QColor(Qt::white));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pressed ? QColor(Qt::white) : QColor("gray"));
  p.drawLine(r.topRight(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.bottomRight());
}
