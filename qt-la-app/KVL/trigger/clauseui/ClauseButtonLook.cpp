#include "trigger/clauseui/ClauseButtonLook.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ClauseButtonLook {

QColor TimerCodeColour(int code) {
  if (code == 1 || code == 2) return QColor(34, 177, 36);
  if (code == 3) return QColor(255, 0, 0);
  return QColor(0, 0, 0);
}

QRect CloseCrossRect(const QRect& r) {
  return QRect(QPoint(r.right() - 9, r.top() + 2), QPoint(r.right() - 3, r.top() + 8));
}

void PaintCloseCross(QPainter& p, const QRect& r) {
  static const QPixmap cross(":/icon/res/XWT_BTN_CANCEL.png");
  if (!cross.isNull()) p.drawPixmap(CloseCrossRect(r), cross, QRect(0, 0, 12, 12));
}

}  // namespace ClauseButtonLook

bool TriggerCloseHit(const QWidget* widget, const QPoint& point) {
  if (!widget) return false;
  const QRect r = widget->rect();
  return point.x() >= r.right() - 9 && point.x() <= r.right() - 3 && point.y() >= r.top() + 2 &&
         point.y() <= r.top() + 8;
}
