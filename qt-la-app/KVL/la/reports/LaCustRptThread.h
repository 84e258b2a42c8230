#pragma once

#include "la/reports/CustRptColumn.h"
#include "la/waveform/CHINFO.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class LaDecodeHandler;
class WfmDataStore;

// What one customized-report run reads, prepared on the GUI thread: the
// chosen columns resolved against the page's labels, one freshly prepared
// decoder handler per decoder row involved, and a copy of the label table.
struct CustRptRunInput {
  QList<CustRptColumn> columns;
  // Per column: -2 label column, -1 unavailable, else its decoder source.
  QVector<int> sources;
  // Per decoder source (null when the row could not be prepared).
  QVector<LaDecodeHandler*> handlers;
  const WfmDataStore* data = nullptr;
  // The label table, with its own copies of the channel lists.
  std::vector<CHINFO> labels;
  std::vector<std::vector<qint32>> channelLists;
  QList<int> labelRows;  // the CHINFO row of each label column
  void CopyLabels(const CHINFO* table, int count);
};

// Decodes every decoder involved afresh, reads their report texts and the
// chosen labels' samples side by side in time order and writes one report
// text in the decoders' own line format.
class LaCustRptThread : public QThread {
  Q_OBJECT
 public:
  // The base palette; index 15 is black, 7 white ("F7" is a plain cell).
  static const QColor kBasePalette[18];

  explicit LaCustRptThread(std::shared_ptr<CustRptRunInput> input);

  // Results, read after the run.
  const QByteArray& Text() const { return text_; }
  const QList<int>& ColumnWidths() const { return widths_; }
  qint64 PsPerSample() const { return psPerSample_; }
  bool Stopped() const { return stop_.load(); }
  double Progress() const { return progress_.load(); }

 signals:
  void sig_CustReportReady();

 public slots:
  void onForceStop() { stop_ = true; }

 protected:
  void run() override;

 private:
  std::shared_ptr<CustRptRunInput> in_;
  QByteArray text_;
  QList<int> widths_;
  qint64 psPerSample_ = 1;
  std::atomic<bool> stop_{false};
  std::atomic<double> progress_{0};
};

// The pair character of palette index n: the digit, else 'A' for 10 on.
char CustRptPairChar(int n);
