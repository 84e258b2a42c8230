#include "pa/page/PAStatTree.h"

#include <QTreeWidget>

#include "pa/framework/PTC_STAT.h"

namespace PAStatTree {

namespace {

int ItemData(int index, int tag) { return int((quint32(index) << 16) | (quint32(tag) & 0xFFFF)); }

QTreeWidgetItem* MakeItem(const PTC_STAT* stat, int index, int tag) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromLatin1(stat->name, int(qstrnlen(stat->name, sizeof stat->name))));
  item->setText(1, ValueText(stat->value1));
  item->setText(2, ValueText(stat->value2));
  item->setData(0, kItemDataRole, ItemData(index, tag));
  return item;
}

// Builds one item at *at and, recursively, the items its group holds.
QTreeWidgetItem* BuildOne(const QList<PTC_STAT*>& list, int* at, int tag) {
  const int index = (*at)++;
  const PTC_STAT* stat = list.at(index);
  QTreeWidgetItem* item = MakeItem(stat, index, tag);
  for (int k = 0; k < stat->group && *at < list.size(); ++k) item->addChild(BuildOne(list, at, tag));
  return item;
}

QList<QTreeWidgetItem*> BuildAll(const QList<PTC_STAT*>& list, int tag) {
  QList<QTreeWidgetItem*> top;
  int at = 0;
  while (at < list.size()) top.append(BuildOne(list, &at, tag));
  return top;
}

void CollectPreOrder(QTreeWidgetItem* item, QList<QTreeWidgetItem*>* out) {
  out->append(item);
  for (int i = 0; i < item->childCount(); ++i) CollectPreOrder(item->child(i), out);
}

// Existing items take the new item data; missing children are added.
void Merge(QTreeWidgetItem* existing, const QTreeWidgetItem* fresh) {
  existing->setData(0, kItemDataRole, fresh->data(0, kItemDataRole));
  for (int i = 0; i < fresh->childCount(); ++i) {
    if (i < existing->childCount())
      Merge(existing->child(i), fresh->child(i));
    else
      existing->addChild(fresh->child(i)->clone());
  }
}

}  // namespace

QString ValueText(int value) { return value < 0 ? QString() : QStringLiteral("%1").arg(value); }

int IndexOf(const QTreeWidgetItem* item) {
  return item ? int(quint32(item->data(0, kItemDataRole).toInt()) >> 16) : -1;
}

int TagOf(const QTreeWidgetItem* item) {
  return item ? int(qint16(item->data(0, kItemDataRole).toInt() & 0xFFFF)) : 0;
}

QList<QTreeWidgetItem*> PreOrder(QTreeWidget* tree) {
  QList<QTreeWidgetItem*> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) CollectPreOrder(tree->topLevelItem(i), &out);
  return out;
}

void Fill(QTreeWidget* tree, const QList<PTC_STAT*>* list, int tag) {
  if (!list || list->isEmpty()) {
    tree->clear();
    return;
  }
  if (tree->topLevelItemCount() == 0) {
    tree->addTopLevelItems(BuildAll(*list, tag));
  } else if (PreOrder(tree).size() != list->size()) {
    tree->setUpdatesEnabled(false);
    const QList<QTreeWidgetItem*> fresh = BuildAll(*list, tag);
    for (int i = 0; i < fresh.size(); ++i) {
      if (i < tree->topLevelItemCount())
        Merge(tree->topLevelItem(i), fresh[i]);
      else
        tree->addTopLevelItem(fresh[i]->clone());
    }
    qDeleteAll(fresh);
    tree->setUpdatesEnabled(true);
  }
  const QList<QTreeWidgetItem*> items = PreOrder(tree);
  for (int i = 0; i < list->size() && i < items.size(); ++i) {
    items[i]->setText(1, ValueText(list->at(i)->value1));
    items[i]->setText(2, ValueText(list->at(i)->value2));
  }
}

}  // namespace PAStatTree
