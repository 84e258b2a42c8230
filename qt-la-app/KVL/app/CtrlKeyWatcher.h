#pragma once

#include <QObject>

// Follows the Ctrl key on the GUI thread for the whole application, so that
// capture threads can tell whether the user holds it (the firmware trigger
// information dump) without touching the GUI.
class CtrlKeyWatcher : public QObject {
  Q_OBJECT
 public:
  explicit CtrlKeyWatcher(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
