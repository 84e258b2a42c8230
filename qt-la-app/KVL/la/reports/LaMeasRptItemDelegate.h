#pragma once

#include <QStyledItemDelegate>

class LaMeasReport;

// The in-place editors of the measurement report: a combo box of the items
// the model offers for the cell, opened at once; one pick writes the value
// and closes the editor.
class LaMeasRptItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit LaMeasRptItemDelegate(LaMeasReport* model);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 public slots:
  void on_ComboBoxIndexChanged(int index);

 private:
  LaMeasReport* model_;
};
