// Remote commands on the report tables of the current LA page: the decode
// (or customized) report of the report view, the transition report and the
// measurement report are read row by row and cell by cell, chosen and
// saved by the page's report save worker.
#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "app/ReportSaveParameters.h"
#include "la/files/RPT_SAVE_OPTION.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

namespace {

constexpr int kNoDecodeModel = 1007;
constexpr int kNoTransition = 1018;
constexpr int kNoMeasurement = 1019;
constexpr int kOutOfRange = 1013;

int AnswerNumber(qint64 n, QString& strOut) {
  strOut = QString::number(n);
  return 1;
}

// ROWCOUNT? and COLUMNCOUNT?: the report view counts a missing model as
// empty, the other reports answer their absent-model code.
int CountOf(const QAbstractItemModel* model, bool rows, int absentCode, QString& strOut) {
  if (!model) return absentCode == kNoDecodeModel ? AnswerNumber(0, strOut) : absentCode;
  return AnswerNumber(rows ? model->rowCount() : model->columnCount(), strOut);
}

// DATA? row column; text that is not a number reads as row or column 0.
int CellOf(const QAbstractItemModel* model, const QStringList& iaPara, int absentCode, QString& strOut) {
  int row = -1, column = -1;
  if (iaPara.size() >= 2) {
    row = iaPara.at(0).toInt(nullptr, 10);
    column = iaPara.at(1).toInt(nullptr, 10);
  }
  if (!model) return absentCode;
  if (row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount()) return kOutOfRange;
  strOut = model->index(row, column).data(Qt::DisplayRole).toString();
  return 1;
}

int HeaderOf(const QAbstractItemModel* model, const QStringList& iaPara, int absentCode, QString& strOut) {
  const int column = iaPara.isEmpty() ? -1 : iaPara.first().toInt(nullptr, 10);
  if (!model) return absentCode;
  if (column < 0 || column >= model->columnCount()) return kOutOfRange;
  strOut = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  return 1;
}

QAbstractItemModel* ViewModel(LaSubWindow* page) { return page ? page->ReportView()->Model() : nullptr; }

int SaveWith(LaSubWindow* page, QAbstractItemModel* model, const QStringList& iaPara, int absentCode) {
  if (!model) return absentCode;
  RPT_SAVE_OPTION request;
  const int code = ParseReportSaveParameters(iaPara, model->rowCount(), &request);
  if (code != 0) return code;
  // A save that cannot start (one already runs) is a busy page.
  return page->StartReportSaveThread(model, request) ? 0 : 1004;
}

QString LabelName(const CHINFO* label) {
  return QString::fromUtf8(label->name, int(qstrnlen(label->name, sizeof label->name)));
}

}  // namespace

int KVLMainWindow::CmdLaDecodereportNameQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  for (QAction* entry : page->DecodeReportMenu()->actions()) {
    if (entry->isChecked()) {
      strOut = entry->text();
      return 1;
    }
  }
  return 2;
}

int KVLMainWindow::CmdLaDecodereportCountQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  return AnswerNumber(page->Waveform()->GetDecodeDisplayNames().size(), strOut);
}

int KVLMainWindow::CmdLaDecodereportRowcountQuery(const QStringList&, QString& strOut) {
  return CountOf(ViewModel(RemoteLaPage(this)), true, kNoDecodeModel, strOut);
}

int KVLMainWindow::CmdLaDecodereportColumncountQuery(const QStringList&, QString& strOut) {
  return CountOf(ViewModel(RemoteLaPage(this)), false, kNoDecodeModel, strOut);
}

int KVLMainWindow::CmdLaDecodereportDataQuery(const QStringList& iaPara, QString& strOut) {
  return CellOf(ViewModel(RemoteLaPage(this)), iaPara, kNoDecodeModel, strOut);
}

int KVLMainWindow::CmdLaCustomizedreportColumnheaderQuery(const QStringList& iaPara, QString& strOut) {
  return HeaderOf(ViewModel(RemoteLaPage(this)), iaPara, kNoDecodeModel, strOut);
}

int KVLMainWindow::CmdLaDecodereportSave(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  return SaveWith(page, ViewModel(page), iaPara, kNoDecodeModel);
}

int KVLMainWindow::CmdLaDecodereportSelect(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 1015;
  const int n = iaPara.first().toInt(nullptr, 10);
  const QList<QAction*> entries = page->DecodeReportMenu()->actions();
  // The last entry (the customized report) has its own settings and
  // cannot be chosen by number.
  if (n < 0 || n > entries.size() - 2) return 1014;
  page->onDecodeRptMenuSel(entries.at(n));
  return 0;
}

int KVLMainWindow::CmdLaTransitionreportRowcountQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return CountOf(page ? page->TransitionReport() : nullptr, true, kNoTransition, strOut);
}

int KVLMainWindow::CmdLaTransitionreportColumncountQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return CountOf(page ? page->TransitionReport() : nullptr, false, kNoTransition, strOut);
}

int KVLMainWindow::CmdLaTransitionreportDataQuery(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return CellOf(page ? page->TransitionReport() : nullptr, iaPara, kNoTransition, strOut);
}

int KVLMainWindow::CmdLaTransitionreportColumnheaderQuery(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return HeaderOf(page ? page->TransitionReport() : nullptr, iaPara, kNoTransition, strOut);
}

int KVLMainWindow::CmdLaTransitionreportSave(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  return SaveWith(page, page->TransitionReport(), iaPara, kNoTransition);
}

int KVLMainWindow::CmdLaTransitionreportSelect(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  WaveformArea* area = page->Waveform();
  std::vector<int> rows;
  if (!iaPara.isEmpty() && iaPara.first().compare("-ALL", Qt::CaseInsensitive) == 0) {
    for (int i = 0; i < area->LabelCount(); ++i) rows.push_back(i);
  } else {
    // The first parameter is passed over; the others name labels.
    for (int p = 1; p < iaPara.size(); ++p) {
      int found = -1;
      for (int i = 0; i < area->LabelCount() && found < 0; ++i)
        if (LabelName(area->Label(i)).compare(iaPara.at(p), Qt::CaseInsensitive) == 0) found = i;
      if (found < 0) return 1020;
      rows.push_back(found);
    }
  }
  page->ShowTransitionReport(rows);
  return 0;
}

int KVLMainWindow::CmdLaTransitionreportCursorpositionQuery(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  LaTransitionReport* report = page->TransitionReport();
  if (!report) return kNoTransition;
  if (iaPara.isEmpty()) return 14;
  const QString& name = iaPara.first();
  const int at = name.startsWith("CURSOR", Qt::CaseInsensitive) ? 6 : 0;
  const QChar letter = name.size() > at ? name.at(at).toUpper() : QChar();
  if (letter < 'A' || letter > 'Z') return 13;
  return AnswerNumber(report->FindRowNearestTime(page->Waveform()->Cursors(), letter), strOut);
}

int KVLMainWindow::CmdLaMeasurementreportRowcountQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return CountOf(page ? page->MeasReport() : nullptr, true, kNoMeasurement, strOut);
}

int KVLMainWindow::CmdLaMeasurementreportColumncountQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return CountOf(page ? page->MeasReport() : nullptr, false, kNoMeasurement, strOut);
}

int KVLMainWindow::CmdLaMeasurementreportDataQuery(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  LaMeasReport* report = page ? page->MeasReport() : nullptr;
  if (report && iaPara.size() >= 2) {
    const int row = iaPara.at(0).toInt(nullptr, 10);
    // A row still being computed has no value to give yet.
    if (report->IsBusy() || (row >= 0 && row < report->StoredRowCount() && report->Row(row).Type() != 0 &&
                             !report->ResultReady(row)))
      return 1004;
  }
  return CellOf(report, iaPara, kNoMeasurement, strOut);
}

int KVLMainWindow::CmdLaMeasurementreportColumnheaderQuery(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  return HeaderOf(page ? page->MeasReport() : nullptr, iaPara, kNoMeasurement, strOut);
}

int KVLMainWindow::CmdLaMeasurementreportSave(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  LaMeasReport* report = page->MeasReport();
  if (!report) return kNoMeasurement;
  RPT_SAVE_OPTION request;
  const int code = ParseMeasurementSaveParameters(iaPara, report->rowCount(), &request);
  if (code != 0) return code;
  return page->StartReportSaveThread(report, request) ? 0 : 1004;
}
