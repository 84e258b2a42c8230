#include "la/reports/SearchColSelWidget.h"

#include "la/reports/AdvSearchWidget.h"

#include <QTreeWidget>
#include <QVBoxLayout>

SearchColSelWidget::SearchColSelWidget(AdvSearchWidget* bar, const QStringList& titles, quint64 mask)
    : SearchPopupBase(bar), bar_(bar) {
  setObjectName("SearchColSelWidget");
  resize(390, 299);
  setWindowTitle("Form");
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  layout->setContentsMargins(5, 5, 5, 5);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("twColumnSelection");
  tree_->setHeaderHidden(true);
  tree_->headerItem()->setText(0, "1");
  layout->addWidget(tree_);
  auto* top = new QTreeWidgetItem(tree_, QStringList{tr("Report Column")});
  top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
  for (int i = 0; i < titles.size(); ++i) {
    auto* child = new QTreeWidgetItem(top, QStringList{titles[i]});
    child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
    child->setCheckState(0, (mask >> (i % 64)) & 1 ? Qt::Checked : Qt::Unchecked);
  }
  SetTopState(top);
  top->setExpanded(true);
  setFocus();
  connect(tree_, &QTreeWidget::itemChanged, this, &SearchColSelWidget::on_TreeItemChanged);
}

void SearchColSelWidget::SetTopState(QTreeWidgetItem* top) {
  int checked = 0;
  for (int i = 0; i < top->childCount(); ++i) checked += top->child(i)->checkState(0) == Qt::Checked;
  const int n = top->childCount();
  top->setCheckState(
      0, n > 0 && checked == n ? Qt::Checked : (checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked));
}

void SearchColSelWidget::on_TreeItemChanged(QTreeWidgetItem* item, int) {
  if (updating_) return;
  tree_->blockSignals(true);
  for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, item->checkState(0));
  for (int t = 0; t < tree_->topLevelItemCount(); ++t) SetTopState(tree_->topLevelItem(t));
  updating_ = true;
  quint64 mask = 0;
  QTreeWidgetItem* top = tree_->topLevelItem(0);
  for (int i = 0; top && i < top->childCount(); ++i)
    if (top->child(i)->checkState(0) == Qt::Checked) mask |= quint64(1) << (i % 64);
  bar_->SetColumnMask(mask);
  updating_ = false;
  tree_->blockSignals(false);
}
