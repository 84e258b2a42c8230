#pragma once

#include <QStringList>
#include <QVector>

#include "decode/SearchSource.h"

class QAbstractItemModel;

// A copy of a GUI-owned table taken on the GUI thread when a search starts,
// so that the search thread never reads a model the GUI may change under
// it. Used for the small tables without a lock of their own (the
// measurement report, the timing report): their first-row offset is 0.
class SnapshotSearchSource final : public SearchSource {
 public:
  // Display texts of every cell, the horizontal titles and the time stamp
  // role (258) of column 0.
  explicit SnapshotSearchSource(const QAbstractItemModel* model);

  qint64 RowCount() const override { return rows_; }
  int ColumnCount() const override { return columns_; }
  bool CellText(qint64 row, int column, QString* text) const override;
  QString ColumnTitle(int column) const override { return titles_.value(column); }
  bool RowTime(qint64 row, quint64* ps) const override;

 private:
  qint64 rows_ = 0;
  int columns_ = 0;
  QStringList titles_;
  QStringList texts_;
  QVector<bool> valid_;
  QVector<quint64> times_;
  QVector<bool> timed_;
};
