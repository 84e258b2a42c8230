#pragma once

#include <QDialog>
#include <QString>

#include "dso/link/IDsoActivityObserver.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace DsoStackV2 {

// The small window that shows which command the generic oscilloscope stack
// is on, the commands it finished, and lets the user interrupt a capture
// that waits for the oscilloscope. Non-modal, on top, one per top-level
// window; refreshed every 100 ms and at once when a command starts, since
// the GUI thread then blocks in the instrument call.
class DsoActivityDlg : public QDialog, public IDsoActivityObserver {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "DsoActivityMonitor";

  explicit DsoActivityDlg(QWidget* parent = nullptr);
  ~DsoActivityDlg() override;

  // Shows and raises the monitor of anchor's top-level window, creating it
  // when there is none.
  static DsoActivityDlg* ShowFor(QWidget* anchor);
  // "%1 ms" below a second, else "waiting %1.%2 s".
  static QString ElapsedText(int milliseconds);

  void OnActivityStarted() override;

 public slots:
  void onRefresh();
  void onInterrupt();
  void onClear();
  void onExport();

 private:
  void updateRoute();
  void updateNow();
  void refreshHistory();

  QLabel* lbRoute_;
  QLabel* lbStage_;
  QLabel* lbCommand_;
  QLabel* lbElapsed_;
  QLabel* lbInterruptState_;
  QPushButton* bnInterrupt_;
  QPushButton* bnClear_;
  QPushButton* bnExport_;
  QTableWidget* twHistory_;
  QTimer* refreshTimer_;
  int rowsShown_ = -1;
};

}  // namespace DsoStackV2
