#pragma once

#include <QAbstractTableModel>
#include <QPointer>

// A window of a few rows onto a table model that may hold millions: the
// item view lays out only these rows, so its cost does not follow the size
// of the report. Rows past the source's end read its last row.
class ZqLimitItemModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ZqLimitItemModel(QAbstractItemModel* source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void SetSource(QAbstractItemModel* source);
  void SetFirstRow(int row);
  void SetWindowRows(int rows);
  QVariant CellData(int row, int column, int role) const;

  QAbstractItemModel* Source() const { return source_; }
  int FirstRow() const { return firstRow_; }
  int WindowRows() const { return windowRows_; }

 private:
  int SourceRow(int row) const;

  QPointer<QAbstractItemModel> source_;
  int firstRow_ = 0;
  int windowRows_ = 128;
};
