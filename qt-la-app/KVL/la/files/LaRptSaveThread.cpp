#include "la/files/LaRptSaveThread.h"

#include <QAbstractItemModel>

#include <utility>
#include <vector>

#include "core/report/InsertFileNameSuffix.h"
#include "la/files/LaReportWriters.h"

LaRptSaveThread::LaRptSaveThread(VirtualSubWindow* page, int reportKind, QAbstractItemModel* model,
                                 const cPASaveCSVDat& options, const DecodeTimeMarks& cursors,
                                 QObject* parent)
    : QThread(parent), page_(page), kind_(reportKind), model_(model), options_(options), cursors_(cursors) {}

bool LaRptSaveThread::SaveReportNow(int reportKind, QAbstractItemModel* model, const cPASaveCSVDat& options,
                                    int* status, VirtualSubWindow* page, const DecodeTimeMarks& cursors) {
  LaRptSaveThread job(page, reportKind, model, options, cursors);
  return job.Dispatch(false, status);
}

void LaRptSaveThread::on_UpdateProgress() { emit sig_UpdateSaveProgress(progress_, kSaving); }

void LaRptSaveThread::run() { succeeded_ = Dispatch(true, nullptr); }

bool LaRptSaveThread::Dispatch(bool withSignals, int* status) {
  const LaReportWriter* writer = LaReportWriters::Find(kind_);
  const QString& path = options_.strFileName;
  const bool csv = path.endsWith("csv", Qt::CaseInsensitive);
  const bool html = path.endsWith("html", Qt::CaseInsensitive);
  const int rows = model_ ? model_->rowCount() : 0;
  if (!writer || rows <= 0) return false;
  const LaReportWriter::Write& write = csv ? writer->csv : html ? writer->html : writer->text;
  if (!write) return false;

  // Parts as row ranges (inclusive); numbered names for split parts only.
  std::vector<std::pair<int, int>> parts;
  bool numbered = false;
  bool rowRange = false;
  const bool rowsGiven = (options_.nRangeMode & cPASaveCSVDat::kRangeModeMask) != 0 &&
                         !(options_.nRangeMode & cPASaveCSVDat::kRangeEndIsDuration);
  if (options_.bSaveSplit) {
    const int n = options_.nLinesPerFile;
    // A part size below 1 would never finish the report.
    if (n < 1) {
      if (withSignals) emit sig_UpdateSaveProgress(0, kSaveFailed);
      return false;
    }
    for (qint64 k = 0; k * n < rows; ++k)
      parts.emplace_back(int(k * n), int(qMin<qint64>(k * n + n - 1, rows - 1)));
    numbered = true;
    rowRange = true;
  } else if (options_.bSaveRange && rowsGiven) {
    const int first = qMax(0, options_.nRangeFrom);
    if (first >= rows) return false;
    const int last = options_.nRangeTo < 0 ? rows - 1 : qMin(options_.nRangeTo, rows - 1);
    parts.emplace_back(first, last);
    rowRange = true;
  } else {
    parts.emplace_back(-1, -1);
  }

  bool ok = false;
  for (size_t k = 0; k < parts.size(); ++k) {
    progress_ = 0;
    cPASaveCSVDat part(options_);
    part.strFileName = numbered ? InsertFileNameSuffix(path, int(k)) : path;
    if (rowRange) {
      part.bSaveRange = true;
      part.nRangeMode = cPASaveCSVDat::kRangeByRows;
      part.nRangeFrom = parts[k].first;
      part.nRangeTo = parts[k].second;
    }
    ok = write(model_, part.strFileName, part, cursors_, page_, &progress_);
    if (status && writer->status) *status = writer->status(model_);
    if (withSignals) emit sig_UpdateSaveProgress(progress_, ok ? kFileSaved : kSaveFailed);
    // A file that could not be written ends the save: the following parts
    // would fail the same way and the user is told at once.
    if (!ok) break;
  }
  return ok;
}
