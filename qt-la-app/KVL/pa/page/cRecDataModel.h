#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

class cRecordList;

// The model of a result list: a row count and column titles only; every
// cell is asked of the page through the list's signals when it is painted.
class cRecDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit cRecDataModel(cRecordList* list);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Announce a changed row count, as the list decides.
  void BeginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
  void EndInsert() { endInsertRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  cRecordList* list_;
  QPixmap bookmarkIcon_;
  QPixmap noIcon_;
};
