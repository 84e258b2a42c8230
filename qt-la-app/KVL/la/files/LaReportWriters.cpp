#include "la/files/LaReportWriters.h"

#include <map>

#include "decode/LaDecodeReport.h"
#include "decode/ReportRange.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"

namespace {

std::map<int, LaReportWriter>& Table() {
  static std::map<int, LaReportWriter> table = [] {
    std::map<int, LaReportWriter> t;
    LaReportWriter decode;
    decode.csv = [](QAbstractItemModel* m, const QString& p, const cPASaveCSVDat& o, const DecodeTimeMarks& c,
                    VirtualSubWindow*,
                    double* progress) { return LaReportWriters::WriteDecode(m, p, o, c, progress, true); };
    // A decode report has no HTML form: the comma-separated text serves.
    decode.text = [](QAbstractItemModel* m, const QString& p, const cPASaveCSVDat& o,
                     const DecodeTimeMarks& c, VirtualSubWindow*,
                     double* progress) { return LaReportWriters::WriteDecode(m, p, o, c, progress, false); };
    decode.html = decode.text;
    decode.status = [](const QAbstractItemModel* m) {
      auto* report = qobject_cast<const LaDecodeReport*>(m);
      return report ? report->SaveStatus() : int(LaDecodeReport::NothingToSave);
    };
    t[LaReportWriters::Decode] = decode;

    LaReportWriter transition;
    auto transitionWrite = [](bool csv) {
      return [csv](QAbstractItemModel* m, const QString& p, const cPASaveCSVDat& o, const DecodeTimeMarks& c,
                   VirtualSubWindow*, double* progress) {
        auto* report = qobject_cast<LaTransitionReport*>(m);
        if (!report) return false;
        const ReportRange range = LaReportWriters::ToReportRange(o, report->rowCount(), c);
        return csv ? report->SaveCsv(p, &range, progress) : report->SaveText(p, &range, progress);
      };
    };
    transition.csv = transitionWrite(true);
    transition.text = transitionWrite(false);
    transition.html = transition.text;
    transition.status = [](const QAbstractItemModel* m) {
      auto* report = qobject_cast<const LaTransitionReport*>(m);
      return report ? report->SaveStatusWord() : int(LaTransitionReport::NothingToSave);
    };
    t[LaReportWriters::Transition] = transition;
    t[LaReportWriters::SelectedTransition] = transition;

    LaReportWriter measurement;
    measurement.csv = [](QAbstractItemModel* m, const QString& p, const cPASaveCSVDat&,
                         const DecodeTimeMarks&, VirtualSubWindow*, double* progress) {
      auto* report = qobject_cast<LaMeasReport*>(m);
      return report && report->SaveCsv(p, progress);
    };
    measurement.text = [](QAbstractItemModel* m, const QString& p, const cPASaveCSVDat&,
                          const DecodeTimeMarks&, VirtualSubWindow*, double* progress) {
      auto* report = qobject_cast<LaMeasReport*>(m);
      return report && report->SaveText(p, progress);
    };
    measurement.html = measurement.text;
    measurement.status = [](const QAbstractItemModel* m) {
      auto* report = qobject_cast<const LaMeasReport*>(m);
      return report ? report->SaveStatusWord() : int(LaMeasReport::NothingToSave);
    };
    t[LaReportWriters::Measurement] = measurement;
    return t;
  }();
  return table;
}

}  // namespace

void LaReportWriters::Register(int kind, const LaReportWriter& writer) { Table()[kind] = writer; }

const LaReportWriter* LaReportWriters::Find(int kind) {
  const auto& table = Table();
  const auto it = table.find(kind);
  return it == table.end() ? nullptr : &it->second;
}

ReportRange LaReportWriters::ToReportRange(const cPASaveCSVDat& options, int rows,
                                           const DecodeTimeMarks& cursors) {
  ReportRange range;
  range.options = quint32(options.nCheckMask);
  range.noHeader = options.bNoHeader ? 1 : 0;
  range.firstColumn = options.nColumnFrom;
  range.lastColumn = options.nColumnTo;
  range.defaultLastRow = rows - 1;
  range.cursors = &cursors;
  if (options.bSaveRange) {
    range.rangeMode = options.nRangeMode;
    if ((options.nRangeMode & cPASaveCSVDat::kRangeModeMask) != 0 &&
        !(options.nRangeMode & cPASaveCSVDat::kRangeEndIsDuration)) {
      range.rowsGiven = 1;
      range.start = quint32(qMax(0, options.nRangeFrom));
      range.end = quint32(options.nRangeTo < 0 ? range.defaultLastRow : options.nRangeTo);
    } else {
      range.byCursor = 1;
      range.start = quint32(qMax(0, options.nRangeFrom));
      range.end = quint32(qMax(0, options.nRangeTo));
    }
  }
  return range;
}

bool LaReportWriters::WriteDecode(QAbstractItemModel* model, const QString& path,
                                  const cPASaveCSVDat& options, const DecodeTimeMarks& cursors,
                                  double* progress, bool csv) {
  auto* report = qobject_cast<LaDecodeReport*>(model);
  if (!report) return false;
  const ReportRange range = ToReportRange(options, report->rowCount(), cursors);
  return csv ? report->SaveCsv(path, &range, progress) : report->SaveText(path, &range, progress);
}
