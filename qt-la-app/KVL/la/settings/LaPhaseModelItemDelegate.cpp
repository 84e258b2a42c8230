#include "la/settings/LaPhaseModelItemDelegate.h"

#include "la/settings/ChannelDeskewTable.h"
#include "la/settings/PhaseSetLabelModel.h"

#include <QComboBox>
#include <QTimer>

QWidget* LaPhaseModelItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex&) const {
  auto* box = new QComboBox(parent);
  for (int s = -15; s <= 15; ++s) box->addItem(DeskewStepText(s), s);
  return box;
}

void LaPhaseModelItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box) return;
  // The row's common step comes preselected.
  const QVariant step = index.data(PhaseSetLabelModel::kStepRole);
  if (step.isValid()) {
    const bool blocked = box->blockSignals(true);
    box->setCurrentIndex(box->findData(step.toInt()));
    box->blockSignals(blocked);
  }
  connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &LaPhaseModelItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
  QTimer::singleShot(0, box, [box] { box->showPopup(); });
}

void LaPhaseModelItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (box && box->currentIndex() >= 0) model->setData(index, box->currentData(), Qt::EditRole);
}

void LaPhaseModelItemDelegate::on_ComboBoxIndexChanged(int) {
  auto* box = qobject_cast<QWidget*>(sender());
  if (!box) return;
  emit commitData(box);
  emit closeEditor(box);
}
