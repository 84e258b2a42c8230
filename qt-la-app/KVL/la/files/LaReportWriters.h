#pragma once

#include "decode/ReportRange.h"
#include "la/files/LaReportWriter.h"

// Which writers save each report kind of an LA page: 0 and 1 transition
// report, 2 decode report, 3 measurement report, 4 timing check report.
// The decode, transition and measurement writers are built in; the timing
// check report registers its own where it is built. GUI thread only for
// Register.
class LaReportWriters {
 public:
  enum Kind { Transition = 0, SelectedTransition = 1, Decode = 2, Measurement = 3, TimingCheck = 4 };
  static void Register(int kind, const LaReportWriter& writer);
  // Null for a kind without writers.
  static const LaReportWriter* Find(int kind);
  // The option record as the decode and transition writers read it.
  static ReportRange ToReportRange(const cPASaveCSVDat& options, int rows, const DecodeTimeMarks& cursors);
  // The decode report written with the option record.
  static bool WriteDecode(QAbstractItemModel* model, const QString& path, const cPASaveCSVDat& options,
                          const DecodeTimeMarks& cursors, double* progress, bool csv);
};
