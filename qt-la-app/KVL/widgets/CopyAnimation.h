#pragma once

#include <QObject>
#include <functional>

class QTimer;
class ZqBusyWidget;

// The "Copying File" animation of the busy dialog: while the copy it watches
// has reported no progress yet (the value is exactly 0), every tick adds a
// dot, cycling through one to four dots.
class CopyAnimation : public QObject {
  Q_OBJECT

 public:
  // progress may be empty: the animation then watches nothing and never changes the text.
  CopyAnimation(ZqBusyWidget* busy, std::function<int()> progress, QObject* parent = nullptr);

  QTimer* Timer() const { return m_timer; }

 public slots:
  void on_ProgTimer();

 private:
  ZqBusyWidget* m_busy;
  std::function<int()> m_progress;
  QTimer* m_timer;
};
