#include "la/reports/AdvSearchDisplayWidget.h"

#include <QTableView>
#include <QVBoxLayout>

AdvSearchDisplayWidget::AdvSearchDisplayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("AdvSearchDisplayWidget");
  auto* layout = new QVBoxLayout(this);
  view_ = new QTableView(this);
  view_->setObjectName("tvSearchResult");
  layout->addWidget(view_);
  setWindowTitle(tr("Search Result"));
  resize(800, 300);
  connect(view_, &QTableView::clicked, this, &AdvSearchDisplayWidget::onUserMoveOrClick);
  connect(view_, &QTableView::doubleClicked, this, &AdvSearchDisplayWidget::onUserMoveOrClick);
  connect(view_, &QTableView::pressed, this, &AdvSearchDisplayWidget::onUserMoveOrClick);
}

void AdvSearchDisplayWidget::SetModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* old = view_->model())
    disconnect(old, &QAbstractItemModel::layoutChanged, this, &AdvSearchDisplayWidget::onModelUpdated);
  if (model)
    connect(model, &QAbstractItemModel::layoutChanged, this, &AdvSearchDisplayWidget::onModelUpdated);
  view_->setModel(model);
}

void AdvSearchDisplayWidget::onUserMoveOrClick(const QModelIndex&) { autoScroll_ = false; }

void AdvSearchDisplayWidget::onModelUpdated(const QList<QPersistentModelIndex>&,
                                            QAbstractItemModel::LayoutChangeHint) {
  if (autoScroll_) view_->scrollToBottom();
}
