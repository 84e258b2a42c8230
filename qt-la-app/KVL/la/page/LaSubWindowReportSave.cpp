// Saving the report the page shows: from the report area on the report
// save worker, or beside a page file saved with its report.
#include "la/page/LaSubWindow.h"

#include <QFileDialog>
#include <QFileInfo>

#include "core/WorkDirectories.h"
#include "decode/LaDecodeReport.h"
#include "la/files/LaReportWriters.h"
#include "la/files/LaRptSaveThread.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "la/waveform/WaveformArea.h"
#include "pages/SAVE_AS_OPTION.h"
#include "widgets/ZqTableView.h"

namespace {
// The options every report save of the page starts from: times with their
// unit and the time column.
cPASaveCSVDat PageReportOptions(const QString& path, const QAbstractItemModel* model) {
  cPASaveCSVDat options;
  options.strFileName = path;
  options.bCsv = path.endsWith("csv", Qt::CaseInsensitive);
  options.nCheckMask = cPASaveCSVDat::kTimeUnitText | cPASaveCSVDat::kTimestampInfo;
  options.nTotalRows = model ? model->rowCount() : 0;
  options.nTotalColumns = model ? model->columnCount() : 0;
  return options;
}
}  // namespace

QAbstractItemModel* LaSubWindow::ShownReportModel(int* kind) const {
  QString title;
  bool collectAll = true;
  QAbstractItemModel* model = ShownReportTable(&title, &collectAll);
  int shown = LaReportWriters::Decode;
  if (model && model == measReport_)
    shown = LaReportWriters::Measurement;
  else if (model && model == transReport_)
    shown = LaReportWriters::Transition;
  else if (!qobject_cast<LaDecodeReport*>(model))
    model = nullptr;
  if (kind) *kind = shown;
  return model;
}

DecodeTimeMarks LaSubWindow::ReportCursorTimes() const {
  DecodeTimeMarks marks;
  const LPCURSOR_INFO cursors = area_->Cursors();
  for (int i = 0; i < DecodeTimeMarks::kCursorCount && i < CURSOR_INFO::kCount; ++i)
    marks.cursor[i] = cursors->time[i];
  return marks;
}

void LaSubWindow::ShownCursors(bool* flags) const {
  const LPCURSOR_INFO cursors = area_->Cursors();
  for (int i = 0; i < 26; ++i) flags[i] = i < CURSOR_INFO::kCount && cursors->enabled[i];
}

bool LaSubWindow::SaveShownReport(const QString& path) {
  int kind = 0;
  QAbstractItemModel* model = ShownReportModel(&kind);
  if (!model || path.isEmpty()) {
    onCaptureProgress(0, LaRptSaveThread::kSaveFailed);
    return false;
  }
  onCaptureProgress(0, LaRptSaveThread::kSaving);
  int status = 0;
  const bool saved = LaRptSaveThread::SaveReportNow(kind, model, PageReportOptions(path, model), &status,
                                                    this, ReportCursorTimes());
  onCaptureProgress(1, saved ? LaRptSaveThread::kFileSaved : LaRptSaveThread::kSaveFailed);
  return saved;
}

bool LaSubWindow::SaveReport(const SAVE_AS_OPTION& option, int* status) {
  int kind = 0;
  QAbstractItemModel* model = ShownReportModel(&kind);
  if (!model) {
    if (status) *status = 3;
    return false;
  }
  if (model->rowCount() <= 0) return false;
  const int dot = option.path.lastIndexOf('.');
  const int separator = qMax(option.path.lastIndexOf('/'), option.path.lastIndexOf('\\'));
  const QString base = dot > separator ? option.path.left(dot) : option.path;
  cPASaveCSVDat options = PageReportOptions(
      base + (kind == LaReportWriters::TimingCheck ? QStringLiteral(".html") : QStringLiteral(".TXT")),
      model);
  options.bSaveRange = true;
  options.nRangeMode = 0;  // cursor selectors
  options.nRangeFrom = option.rangeStart;
  options.nRangeTo = option.rangeEnd;
  options.bNoHeader = !(option.flags & 0x1);
  options.nCheckMask = cPASaveCSVDat::kTimestampInfo;
  if (option.flags & 0x4) options.nCheckMask |= cPASaveCSVDat::kTimeInSeconds;
  if (option.flags & 0x8) options.nCheckMask |= cPASaveCSVDat::kTimeUnitText;
  return LaRptSaveThread::SaveReportNow(kind, model, options, status, this, ReportCursorTimes());
}

bool LaSubWindow::StartReportSaveThread(const cPASaveCSVDat& options) {
  int kind = 0;
  QAbstractItemModel* model = ShownReportModel(&kind);
  if (!model || reportSaveThread_ || exporting_) return false;
  auto* thread = new LaRptSaveThread(this, kind, model, options, ReportCursorTimes());
  reportSaveThread_ = thread;
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(thread, &QThread::finished, this, &LaSubWindow::on_SaveThreadFinished);
  connect(thread, &QThread::finished, &exportTimer_, &QTimer::stop);
  connect(&exportTimer_, &QTimer::timeout, thread, &LaRptSaveThread::on_UpdateProgress);
  connect(thread, &LaRptSaveThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
  SetContentEnabled(false);
  exporting_ = true;
  onCaptureProgress(0.0, LaRptSaveThread::kSaving);
  thread->start(QThread::InheritPriority);
  exportTimer_.start(200);
  return true;
}

void LaSubWindow::onSaveReport() {
  QAbstractItemModel* model = ShownReportModel(nullptr);
  if (!model) return;
  QString filter;
  const QString path = QFileDialog::getSaveFileName(this, tr("Save Report"), GetWorkingDirectory(),
                                                    tr("Text File (*.txt);;CSV File (*.csv)"), &filter);
  if (path.isEmpty()) return;
  QString file = path;
  // A name typed without its extension takes the chosen type's.
  if (QFileInfo(file).suffix().isEmpty()) file += filter.contains("csv") ? ".csv" : ".txt";
  StartReportSaveThread(PageReportOptions(file, model));
}
