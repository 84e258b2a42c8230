// Saving the decode report the page shows, as text or CSV.
#include "la/page/LaSubWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>

#include "core/WorkDirectories.h"
#include "decode/LaDecodeReport.h"
#include "decode/ReportRange.h"
#include "widgets/ZqTableView.h"

namespace {
// Progress codes of the page's status bar.
constexpr int kSavingReport = 11;
constexpr int kReportSaved = 12;
constexpr int kReportSaveFailed = 27;
}  // namespace

bool LaSubWindow::SaveShownReport(const QString& path) {
  auto* report = qobject_cast<LaDecodeReport*>(reportView_->Model());
  if (!report || path.isEmpty()) {
    onCaptureProgress(0, kReportSaveFailed);
    return false;
  }
  ReportRange range;
  range.options = ReportRange::kTimeColumn | ReportRange::kUnit;
  range.defaultLastRow = report->rowCount() - 1;
  double progress = 0;
  onCaptureProgress(0, kSavingReport);
  const bool csv = path.endsWith("csv", Qt::CaseInsensitive);
  const bool saved =
      csv ? report->SaveCsv(path, &range, &progress) : report->SaveText(path, &range, &progress);
  onCaptureProgress(1, saved ? kReportSaved : kReportSaveFailed);
  return saved;
}

void LaSubWindow::onSaveReport() {
  if (!qobject_cast<LaDecodeReport*>(reportView_->Model())) return;
  QString filter;
  const QString path = QFileDialog::getSaveFileName(this, tr("Save Report"), GetWorkingDirectory(),
                                                    tr("Text File (*.txt);;CSV File (*.csv)"), &filter);
  if (path.isEmpty()) return;
  QString file = path;
  // A name typed without its extension takes the chosen type's.
  if (QFileInfo(file).suffix().isEmpty()) file += filter.contains("csv") ? ".csv" : ".txt";
  SaveShownReport(file);
}
