#pragma once

#include <QThread>

#include "core/report/cPASaveCSVDat.h"
#include "decode/DecodeLabel.h"

class QAbstractItemModel;
class VirtualSubWindow;

// Saves the report an LA page shows on a worker thread: picks the writer of
// the report kind by the file's suffix ("csv" CSV, "html" HTML, otherwise
// text), cuts the report into numbered files of a fixed number of rows when
// asked, and reports progress and the end of each file. The page stays busy
// while the worker reads its report model. SaveReportNow is the same
// dispatch on the calling thread, for a page file saved with its report.
class LaRptSaveThread : public QThread {
  Q_OBJECT
 public:
  // State codes of sig_UpdateSaveProgress.
  static constexpr int kSaving = 11;
  static constexpr int kFileSaved = 12;
  static constexpr int kSaveFailed = 27;

  LaRptSaveThread(VirtualSubWindow* page, int reportKind, QAbstractItemModel* model,
                  const cPASaveCSVDat& options, const DecodeTimeMarks& cursors = DecodeTimeMarks(),
                  QObject* parent = nullptr);

  // The dispatch without a thread or signals: the result of the last writer
  // (false when none ran or one failed); after each file the model's save
  // status word goes to status (0 saved, 1 not opened, 2 nothing to save).
  static bool SaveReportNow(int reportKind, QAbstractItemModel* model, const cPASaveCSVDat& options,
                            int* status, VirtualSubWindow* page,
                            const DecodeTimeMarks& cursors = DecodeTimeMarks());

  // Whether every file was written (valid after the thread finished).
  bool Succeeded() const { return succeeded_; }

 public slots:
  // Emits the progress of the file under way with code 11.
  void on_UpdateProgress();

 signals:
  void sig_UpdateSaveProgress(double progress, int state);

 protected:
  void run() override;

 private:
  bool Dispatch(bool withSignals, int* status);

  VirtualSubWindow* page_;
  int kind_;
  QAbstractItemModel* model_;
  cPASaveCSVDat options_;
  DecodeTimeMarks cursors_;
  // Written by the writer on the worker, read for display only.
  double progress_ = 0;
  bool succeeded_ = false;
};
