#include "app/CtrlKeyWatcher.h"

#include "device/records/FwTrigInfoDump.h"

#include <QEvent>
#include <QKeyEvent>

CtrlKeyWatcher::CtrlKeyWatcher(QObject* parent) : QObject(parent) {}

bool CtrlKeyWatcher::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool press = event->type() == QEvent::KeyPress;
      if (key->key() == Qt::Key_Control)
        SetFwTrigInfoDumpKeyHeld(press);
      else
        SetFwTrigInfoDumpKeyHeld((key->modifiers() & Qt::ControlModifier) != 0);
      break;
    }
    case QEvent::ApplicationDeactivate:
      // A release outside the program never reaches it.
      SetFwTrigInfoDumpKeyHeld(false);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
