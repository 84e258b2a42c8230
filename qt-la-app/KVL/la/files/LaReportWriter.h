#pragma once

#include <QString>

#include <functional>

#include "core/report/cPASaveCSVDat.h"
#include "decode/DecodeLabel.h"

class QAbstractItemModel;
class VirtualSubWindow;

// The writers of one report kind as the report save dispatch calls them:
// the model, the file, the option record, the page's cursor times (for a
// range between cursors), the page (for writers that read its capture) and
// the progress of the file (0 to 1). A writer returns false when nothing
// usable was written; its save status word says why.
struct LaReportWriter {
  using Write =
      std::function<bool(QAbstractItemModel* model, const QString& path, const cPASaveCSVDat& options,
                         const DecodeTimeMarks& cursors, VirtualSubWindow* page, double* progress)>;
  Write csv;
  Write html;
  Write text;
  // The model's save status word: 0 saved, 1 not opened, 2 nothing to save.
  std::function<int(const QAbstractItemModel* model)> status;
};
