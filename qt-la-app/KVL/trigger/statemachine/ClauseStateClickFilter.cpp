#include "trigger/statemachine/ClauseStateClickFilter.h"

#include <QEvent>

bool ClauseStateClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    emit sigClicked(watched);
    event->accept();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
