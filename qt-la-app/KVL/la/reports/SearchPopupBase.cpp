#include "la/reports/SearchPopupBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

SearchPopupBase::SearchPopupBase(QWidget* bar)
    : QWidget(bar, Qt::SplashScreen | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint) {
  exitTimer_.setSingleShot(true);
  connect(&exitTimer_, &QTimer::timeout, this, &SearchPopupBase::on_ExitCheckTimer);
  setAttribute(Qt::WA_DeleteOnClose);
}

void SearchPopupBase::on_ExitCheckTimer() {
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == this || isAncestorOf(focus))) {
    exitTimer_.start(300);
    return;
  }
  exitTimer_.stop();
  close();
}

void SearchPopupBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    exitTimer_.stop();
    close();
    return;
  }
  event->ignore();
}

void SearchPopupBase::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  on_ExitCheckTimer();
}

void SearchPopupBase::enterEvent(QEvent*) { exitTimer_.stop(); }

void SearchPopupBase::leaveEvent(QEvent*) { on_ExitCheckTimer(); }

void SearchPopupBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(186, 253, 197));
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
