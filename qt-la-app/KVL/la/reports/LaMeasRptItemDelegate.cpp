#include "la/reports/LaMeasRptItemDelegate.h"

#include "la/reports/LaMeasReport.h"

#include <QComboBox>

LaMeasRptItemDelegate::LaMeasRptItemDelegate(LaMeasReport* model)
    : QStyledItemDelegate(nullptr), model_(model) {}

QWidget* LaMeasRptItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
  const LaMeasReport::EditorItemList items = model_->EditorItems(index.row(), index.column());
  model_->SetEditingCell(index.row(), index.column());
  auto* combo = new QComboBox(parent);
  combo->setObjectName("cbMeasEditor");
  for (int i = 0; i < items.texts.size(); ++i)
    combo->addItem(items.icons.value(i), items.texts[i], items.values.value(i));
  return combo;
}

void LaMeasRptItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return;
  const QVariant current = index.data(LaMeasReport::kEditorRole);
  const int found = combo->findData(current, Qt::UserRole);
  if (found >= 0) combo->setCurrentIndex(found);
  connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &LaMeasRptItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
  combo->showPopup();
}

void LaMeasRptItemDelegate::on_ComboBoxIndexChanged(int) {
  auto* editor = qobject_cast<QWidget*>(sender());
  if (!editor) return;
  emit const_cast<LaMeasRptItemDelegate*>(this)->commitData(editor);
  emit closeEditor(editor);
}

void LaMeasRptItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const {
  model_->SetEditingCell(-1, -1);
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo || combo->currentIndex() < 0) return;
  model->setData(index, combo->currentData(Qt::UserRole), Qt::EditRole);
}
