// The report area below the waveform: jumps between report rows and
// waveform positions, and the column widths of a newly shown report.
#include "la/page/LaSubWindow.h"

#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <QAbstractItemModel>
#include <QScrollBar>

int LaSubWindow::FindReportRowByTime(const QAbstractItemModel* model, qint64 ts) {
  if (!model) return -1;
  int lo = 0, hi = model->rowCount();  // answer in [lo - 1, hi - 1]
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    bool ok = false;
    const qint64 t = model->index(mid, 0).data(kTimeStampRole).toLongLong(&ok);
    if (ok && t <= ts)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo - 1;
}

std::vector<int> LaSubWindow::ReportColumnWidths(const int* hints, int columns) {
  std::vector<int> widths;
  for (int c = 0; c < columns; ++c) {
    const int hint = c > 0 && hints ? hints[c - 1] : 0;
    widths.push_back(hint > 0 ? int(hint * 1.1) : 110);
  }
  return widths;
}

void LaSubWindow::onReportDoubleClicked(QModelIndex index) {
  if (!index.isValid()) return;
  const QModelIndex first = index.sibling(index.row(), 0);
  bool ok = false;
  const qint64 ts = first.data(kTimeStampRole).toLongLong(&ok);
  if (!ok) return;
  m_i64LastReportTs = -1;
  emit UpdateDisplayTS(qulonglong(ts));
}

void LaSubWindow::onReportWindowScrollTS(qulonglong i64TimeStamp, bool fHighLightFocus) {
  const qint64 ts = qint64(i64TimeStamp);
  // The waveform answers a double-click by moving: that move must not
  // scroll the report away from the row the user clicked.
  if (m_i64LastReportTs == -1) {
    m_i64LastReportTs = ts;
    return;
  }
  QAbstractItemModel* model = reportView_->Model();
  if (ts == m_i64LastReportTs || !model) return;
  const int row = FindReportRowByTime(model, ts);
  if (row >= 0) {
    reportView_->scrollBar()->setValue(row);
    m_i64LastReportTs = ts;
    if (fHighLightFocus) reportView_->EnsureVisible(model->index(row, 0));
  }
}
