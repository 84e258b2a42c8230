#include "decode/SnapshotSearchSource.h"

#include <QAbstractItemModel>

SnapshotSearchSource::SnapshotSearchSource(const QAbstractItemModel* model) {
  if (!model) return;
  rows_ = model->rowCount();
  columns_ = model->columnCount();
  for (int c = 0; c < columns_; ++c)
    titles_ << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  texts_.reserve(int(rows_) * columns_);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const QVariant v = model->index(r, c).data(Qt::DisplayRole);
      valid_ << v.isValid();
      texts_ << v.toString();
    }
    bool ok = false;
    const quint64 t = model->index(r, 0).data(Qt::UserRole + 2).toULongLong(&ok);
    times_ << t;
    timed_ << ok;
  }
}

bool SnapshotSearchSource::CellText(qint64 row, int column, QString* text) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return false;
  const int i = int(row) * columns_ + column;
  *text = texts_[i];
  return valid_[i];
}

bool SnapshotSearchSource::RowTime(qint64 row, quint64* ps) const {
  if (row < 0 || row >= rows_ || !timed_[int(row)]) return false;
  *ps = times_[int(row)];
  return true;
}
