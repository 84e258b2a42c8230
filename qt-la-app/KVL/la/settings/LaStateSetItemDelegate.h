#pragma once
// Edits a qualifier cell of the state mode settings with a three-item
// combo ("X", "0", "1") that opens at once and commits on choice; the
// locked column (the clock input's own cell in an edge kind) gets no editor.
#include <QStyledItemDelegate>

class LaStateSetItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit LaStateSetItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  int lockedColumn() const { return m_lockedColumn; }
  void setLockedColumn(int column) { m_lockedColumn = column; }

 public slots:
  void on_ComboBoxIndexChanged(int);

 private:
  int m_lockedColumn = -1;
};
