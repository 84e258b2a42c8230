#include "trigger/clauseui/cZqClosableBtn.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "trigger/clauseui/ClauseButtonLook.h"

cZqClosableBtn::cZqClosableBtn(const QString& iconPath, int iconWidth, int iconHeight, QWidget* parent)
    : QPushButton(parent), m_iconPath(iconPath), m_iconWidth(iconWidth), m_iconHeight(iconHeight) {}

void cZqClosableBtn::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  emit sig_Touched(this);
}

void cZqClosableBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
  p.fillRect(r, isDown() ? ClauseButtonLook::Pressed()
                : inside ? ClauseButtonLook::UnderMouse()
                         : ClauseButtonLook::Normal());
  ClauseButtonLook::PaintCloseCross(p, r);
  const QPixmap icon(m_iconPath);
  const int quarter = r.width() / 4;
  const QRect iconRect(r.left() + (quarter - m_iconWidth) / 2, r.center().y() - m_iconHeight / 2, m_iconWidth,
                       m_iconHeight);
  if (!icon.isNull()) p.drawPixmap(iconRect, icon);
  p.setPen(Qt::black);
  p.setFont(font());
  p.drawText(QRect(QPoint(iconRect.right() + 1, r.top()), QPoint(r.right() - 9, r.bottom())), Qt::AlignCenter,
             text());
}
