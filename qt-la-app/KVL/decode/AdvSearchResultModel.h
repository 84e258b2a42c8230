#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>

#include "decode/SearchHit.h"

class SearchSource;

// The hits of the advanced search as a table: each row is the whole source
// row of one hit, the hit cell on a yellow background, and the row header
// is the hit's one-based row number in the source. Lives on the GUI thread
// and reads the source model there.
class AdvSearchResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit AdvSearchResultModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Appends a batch (hits below the source's first-row offset leave the
  // list); the time stamp of the batch's last hit, 0 for an empty batch.
  qint64 AppendResults(const QList<SearchHit>& batch);
  void ClearResults();
  qint64 SourceRowOffset() const;
  // The model shown, and the table as the search reads it (its first-row
  // offset); either may be null.
  void SetSourceModel(QAbstractItemModel* model, std::shared_ptr<const SearchSource> source);
  const QList<SearchHit>& Hits() const { return hits_; }

 public slots:
  void onSrcModelLayoutChanged(
      const QList<QPersistentModelIndex>& parents = QList<QPersistentModelIndex>(),
      QAbstractItemModel::LayoutChangeHint hint = QAbstractItemModel::NoLayoutChangeHint);

 private:
  QList<SearchHit> hits_;
  QPointer<QAbstractItemModel> model_;
  std::shared_ptr<const SearchSource> source_;
};
