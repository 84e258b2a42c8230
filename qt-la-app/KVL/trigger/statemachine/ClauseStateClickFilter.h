#pragma once
// Turns mouse presses on a state's header and description into a click
// signal; the press goes no further.
#include <QObject>

class ClauseStateClickFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void sigClicked(QObject* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
