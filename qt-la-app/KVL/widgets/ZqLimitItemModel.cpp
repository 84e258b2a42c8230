#include "widgets/ZqLimitItemModel.h"

ZqLimitItemModel::ZqLimitItemModel(QAbstractItemModel* source, QObject* parent)
    : QAbstractTableModel(parent) {
  SetSource(source);
}

int ZqLimitItemModel::rowCount(const QModelIndex& parent) const {
  if (!source_ || parent.isValid()) return 0;
  return qBound(0, source_->rowCount() - firstRow_, windowRows_);
}

int ZqLimitItemModel::columnCount(const QModelIndex& parent) const {
  if (!source_ || parent.isValid()) return 0;
  return source_->columnCount();
}

int ZqLimitItemModel::SourceRow(int row) const {
  const int total = source_->rowCount();
  const int r = firstRow_ + row;
  return r >= total ? total - 1 : r;
}

QVariant ZqLimitItemModel::data(const QModelIndex& index, int role) const {
  return CellData(index.row(), index.column(), role);
}

QVariant ZqLimitItemModel::CellData(int row, int column, int role) const {
  if (!source_) return QVariant();
  return source_->index(SourceRow(row), column).data(role);
}

QVariant ZqLimitItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!source_) return QVariant(0);
  if (orientation == Qt::Vertical) section = SourceRow(section);
  return source_->headerData(section, orientation, role);
}

void ZqLimitItemModel::SetSource(QAbstractItemModel* source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  emit layoutAboutToBeChanged();
  source_ = source;
  if (source_) {
    // Only layout changes are forwarded: rows a growing report adds show at
    // the window's next layout change, which its owner triggers on a timer.
    connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(source_, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
  }
  emit layoutChanged();
}

void ZqLimitItemModel::SetFirstRow(int row) {
  emit layoutAboutToBeChanged();
  firstRow_ = row;
  emit layoutChanged();
}

void ZqLimitItemModel::SetWindowRows(int rows) {
  emit layoutAboutToBeChanged();
  windowRows_ = rows;
  emit layoutChanged();
}
