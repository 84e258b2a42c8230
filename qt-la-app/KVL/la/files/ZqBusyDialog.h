#pragma once

#include <QDialog>

#include <functional>

class QTimer;
class ZqBusyWidget;

// A small waiting window with a spinner, shown while a logger file is
// repaired. The person cannot close it (no close button, Escape does
// nothing): it ends when its owner calls Finish. With a progress value it
// reads "Copying File" with one to four dots, one step every 300 ms, until
// the value leaves 0.
class ZqBusyDialog : public QDialog {
  Q_OBJECT
 public:
  // progress: read on the GUI thread while a worker may write it; null: no text.
  ZqBusyDialog(const double* progress, QWidget* parent);
  ~ZqBusyDialog() override;

  ZqBusyWidget* BusyWidget() const { return busy_; }
  void Finish() { done(Accepted); }

 public slots:
  void on_ProgTimer();
  void reject() override {}

 private:
  const double* progress_;
  QTimer* timer_ = nullptr;
  ZqBusyWidget* busy_;
};
