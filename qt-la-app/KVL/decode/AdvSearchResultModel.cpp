#include "decode/AdvSearchResultModel.h"

#include "decode/SearchSource.h"

#include <QColor>
#include <QReadLocker>
#include <QReadWriteLock>
#include <climits>

AdvSearchResultModel::AdvSearchResultModel(QObject* parent) : QAbstractTableModel(parent) {}

int AdvSearchResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : hits_.size();
}

int AdvSearchResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !model_ ? 0 : model_->columnCount();
}

qint64 AdvSearchResultModel::SourceRowOffset() const {
  if (!source_) return 0;
  QReadWriteLock* lock = source_->ReadLock();
  if (!lock) return source_->FirstRowOffset();
  QReadLocker locker(lock);
  return source_->FirstRowOffset();
}

QVariant AdvSearchResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !model_ || index.row() >= hits_.size()) return QVariant();
  const SearchHit& hit = hits_[index.row()];
  if (index.column() == hit.column && role == Qt::BackgroundRole) return QColor(Qt::yellow);
  // The source model locks itself where it must; reading it here on the
  // GUI thread takes no second lock.
  const qint64 row = hit.row - SourceRowOffset();
  if (row < 0 || row > INT_MAX) return QVariant();
  return model_->index(int(row), index.column()).data(role);
}

QVariant AdvSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!model_) return QVariant();
  if (orientation == Qt::Horizontal || role != Qt::DisplayRole)
    return model_->headerData(section, orientation, role);
  if (section < 0 || section >= hits_.size()) return QVariant();
  return QString::number(hits_[section].row - SourceRowOffset() + 1);
}

qint64 AdvSearchResultModel::AppendResults(const QList<SearchHit>& batch) {
  emit layoutAboutToBeChanged();
  hits_.append(batch);
  const qint64 offset = SourceRowOffset();
  while (!hits_.isEmpty() && hits_.first().row < offset) hits_.removeFirst();
  emit layoutChanged();
  if (batch.isEmpty() || !source_) return 0;
  quint64 ps = 0;
  QReadWriteLock* lock = source_->ReadLock();
  if (lock) lock->lockForRead();
  const bool timed = source_->RowTime(batch.last().row - source_->FirstRowOffset(), &ps);
  if (lock) lock->unlock();
  return timed ? qint64(ps) : 0;
}

void AdvSearchResultModel::ClearResults() {
  emit layoutAboutToBeChanged();
  hits_.clear();
  emit layoutChanged();
}

void AdvSearchResultModel::SetSourceModel(QAbstractItemModel* model,
                                          std::shared_ptr<const SearchSource> source) {
  if (model_) disconnect(model_, &QAbstractItemModel::layoutChanged, this, nullptr);
  beginResetModel();
  model_ = model;
  source_ = std::move(source);
  endResetModel();
  if (model_)
    connect(model_, &QAbstractItemModel::layoutChanged, this, &AdvSearchResultModel::onSrcModelLayoutChanged);
}

void AdvSearchResultModel::onSrcModelLayoutChanged(const QList<QPersistentModelIndex>&,
                                                   QAbstractItemModel::LayoutChangeHint) {
  if (!model_ || model_->columnCount() > 0) return;
  ClearResults();
  disconnect(model_, &QAbstractItemModel::layoutChanged, this, nullptr);
}
