#pragma once

#include <QStyledItemDelegate>

// The "Phase Value" editor of the label view: a list of the steps -15..+15
// that commits and closes as soon as one is chosen.
class LaPhaseModelItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 public slots:
  void on_ComboBoxIndexChanged(int index);
};
