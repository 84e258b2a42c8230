#pragma once

#include "la/files/LaReportWriter.h"

// Which writers save each report kind of an LA page: 0 and 1 transition
// report, 2 decode report, 3 measurement report, 4 timing check report.
// The decode report's writers are built in; the other report models
// register theirs where they are built. GUI thread only for Register.
class LaReportWriters {
 public:
  enum Kind { Transition = 0, SelectedTransition = 1, Decode = 2, Measurement = 3, TimingCheck = 4 };
  static void Register(int kind, const LaReportWriter& writer);
  // Null for a kind without writers.
  static const LaReportWriter* Find(int kind);
  // The decode report's option record as the decode writers read it.
  static bool WriteDecode(QAbstractItemModel* model, const QString& path, const cPASaveCSVDat& options,
                          const DecodeTimeMarks& cursors, double* progress, bool csv);
};
