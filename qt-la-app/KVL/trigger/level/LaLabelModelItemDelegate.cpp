#include "trigger/level/LaLabelModelItemDelegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableView>

#include "trigger/level/LaLabelModel.h"
#include "trigger/level/TrigSprite.h"

namespace {
const char* const kStateTexts[6] = {"Low", "High", "Any", "Rising", "Falling", "Either"};
}

LaLabelModelItemDelegate::LaLabelModelItemDelegate(LaLabelModel* model, QTableView* view, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_view(view) {}

QWidget* LaLabelModelItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const {
  const int kind = index.data(LaLabelModel::KindRole).toInt();
  if (kind == 0) {
    auto* menu = new QMenu(parent);
    for (int s = 0; s < 6; ++s) {
      QAction* a = menu->addAction(QIcon(TrigSprite::MaskedCell(s, 0)), tr(kStateTexts[s]));
      a->setData((index.row() << 8) | s);
    }
    menu->adjustSize();
    connect(menu, &QMenu::triggered, this, &LaLabelModelItemDelegate::on_MenuClicked);
    return menu;
  }
  if (kind == 1 || kind == 2) {
    auto* edit = new QLineEdit(parent);
    connect(edit, &QLineEdit::editingFinished, this, &LaLabelModelItemDelegate::on_EditFinished);
    connect(edit, &QLineEdit::returnPressed, this, &LaLabelModelItemDelegate::on_EditFinished);
    return edit;
  }
  return nullptr;
}

void LaLabelModelItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(LaLabelModel::PatternRole).toString());
    edit->setToolTip(tr(LaLabelModel::SyntaxText()));
    return;
  }
  if (auto* menu = qobject_cast<QMenu*>(editor)) {
    menu->adjustSize();
    if (m_view) {
      const QRect cell = m_view->visualRect(index);
      QPoint at = m_view->mapToParent(cell.bottomLeft());
      at = m_view->mapToGlobal(at);
      at.ry() += m_view->horizontalHeader()->height();
      menu->move(at);
    }
  }
}

void LaLabelModelItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text(), Qt::EditRole);
}

void LaLabelModelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const int kind = index.data(LaLabelModel::KindRole).toInt();
  QColor back = QColor(200, 229, 255).darker(90);
  QBrush brush = (option.state & QStyle::State_Selected) ? option.palette.highlight() : QBrush(back);
  if (kind == 1 || kind == 2) brush.setColor(brush.color().darker(110));
  painter->fillRect(option.rect, brush);
  QFont f = option.font;
  f.setItalic(kind == 1 || kind == 2);
  painter->setFont(f);
  const QRect text = option.rect.adjusted(5, 0, 0, 0);
  if (index.column() < 2) {
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
  } else if (kind == 0) {
    const QPixmap strip = index.data(LaLabelModel::StripRole).value<QPixmap>();
    painter->drawPixmap(option.rect.left() + 5, option.rect.center().y() - strip.height() / 2, strip);
  } else {
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(LaLabelModel::PatternRole).toString());
  }
}

void LaLabelModelItemDelegate::on_MenuClicked(QAction* action) {
  if (!action || !m_view || !m_view->model()) return;
  const int data = action->data().toInt();
  QAbstractItemModel* model = m_view->model();
  model->setData(model->index(data >> 8, 2), data & 0xFF, Qt::EditRole);
  if (auto* editor = qobject_cast<QWidget*>(sender())) {
    emit closeEditor(editor);
  }
}

void LaLabelModelItemDelegate::on_EditFinished() {
  if (auto* editor = qobject_cast<QWidget*>(sender())) {
    emit commitData(editor);
    emit closeEditor(editor);
  }
}
