// The report save worker of the page: a save request of the remote
// commands is written on its own thread while the page reports itself busy.
#include <QThread>

#include "decode/LaDecodeReport.h"
#include "decode/ReportRange.h"
#include "la/files/RPT_SAVE_OPTION.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/WaveformArea.h"

namespace {
// Progress codes of the page's status bar.
constexpr int kSavingReport = 11;
constexpr int kReportSaved = 12;
constexpr int kReportSaveFailed = 27;

// The writers' range of a save request; row numbers stay within the report.
ReportRange RangeOf(const RPT_SAVE_OPTION& options, int rows, const DecodeTimeMarks* cursors) {
  ReportRange range;
  range.options = quint32(options.timeFlags);
  range.noHeader = options.noHeader;
  range.cursors = cursors;
  range.defaultLastRow = rows - 1;
  range.rangeMode = quint32(options.rangeMode);
  range.length = options.durationPs;
  if (!options.rangeGiven) return range;
  const bool rowNumbers = (options.rangeMode & 0x0F) != 0;
  const bool duration = (options.rangeMode & RPT_SAVE_OPTION::kEndIsDuration) != 0;
  if (rowNumbers && !duration) {
    range.rowsGiven = 1;
    range.start = quint32(qBound(0, options.begin, qMax(rows - 1, 0)));
    range.end = quint32(qBound(0, options.end, qMax(rows - 1, 0)));
  } else {
    range.byCursor = 1;
    range.start = quint32(rowNumbers ? qBound(0, options.begin, qMax(rows - 1, 0)) : options.begin);
    range.end = quint32(options.end);
  }
  return range;
}
}  // namespace

bool LaSubWindow::StartReportSaveThread(QAbstractItemModel* model, const RPT_SAVE_OPTION& options) {
  if (!model || exporting_ || options.path.isEmpty()) return false;
  // The worker keeps its own copy of the cursor times: the cursors may move
  // while it writes.
  auto marks = std::make_shared<DecodeTimeMarks>();
  const CURSOR_INFO* cursors = area_->Cursors();
  for (int i = 0; i < DecodeTimeMarks::kCursorCount && i < CURSOR_INFO::kCount; ++i)
    marks->cursor[i] = cursors->enabled[i] ? cursors->time[i] : 0;
  ReportRange range = RangeOf(options, model->rowCount(), marks.get());
  // The transition writer counts its range in samples, the request in
  // report rows.
  if (auto* transition = qobject_cast<LaTransitionReport*>(model); transition && range.rowsGiven) {
    range.start = quint32(qMax<qint64>(0, transition->RowSample(range.start)));
    range.end = quint32(qMax<qint64>(0, transition->RowSample(range.end)));
  }
  const QString path = options.path;
  const bool csv = options.csv != 0;
  QAbstractItemModel* target = model;
  auto saved = std::make_shared<bool>(false);
  QThread* thread = QThread::create([target, range, path, csv, marks, saved] {
    double progress = 0;
    if (auto* decode = qobject_cast<LaDecodeReport*>(target))
      *saved = csv ? decode->SaveCsv(path, &range, &progress) : decode->SaveText(path, &range, &progress);
    else if (auto* transition = qobject_cast<LaTransitionReport*>(target))
      *saved =
          csv ? transition->SaveCsv(path, &range, &progress) : transition->SaveText(path, &range, &progress);
    else if (auto* measurement = qobject_cast<LaMeasReport*>(target))
      *saved = measurement->SaveCsv(path, &progress);
  });
  thread->setObjectName("reportSaveWorker");
  thread->setParent(this);
  connect(thread, &QThread::finished, this, [this, thread, saved] {
    thread->deleteLater();
    on_SaveThreadFinished();
    onCaptureProgress(1, *saved ? kReportSaved : kReportSaveFailed);
  });
  SetContentEnabled(false);
  exporting_ = true;
  onCaptureProgress(0, kSavingReport);
  thread->start(QThread::InheritPriority);
  return true;
}
