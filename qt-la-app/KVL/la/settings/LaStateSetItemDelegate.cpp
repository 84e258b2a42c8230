#include "la/settings/LaStateSetItemDelegate.h"

#include <QComboBox>

QWidget* LaStateSetItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
  if (index.column() == m_lockedColumn) return nullptr;
  auto* combo = new QComboBox(parent);
  combo->addItems({QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("1")});
  return combo;
}

void LaStateSetItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return;
  const int i =
      combo->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) combo->setCurrentIndex(i);
  connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &LaStateSetItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
  combo->showPopup();
}

void LaStateSetItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void LaStateSetItemDelegate::on_ComboBoxIndexChanged(int) {
  if (auto* editor = qobject_cast<QWidget*>(sender())) {
    emit commitData(editor);
    emit closeEditor(editor);
  }
}
