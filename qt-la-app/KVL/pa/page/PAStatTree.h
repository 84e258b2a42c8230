#pragma once

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;
struct PTC_STAT;

// Fills the statistics trees of a protocol-analyzer page from a snapshot
// list of statistics items. The list is flat in pre-order: an item whose
// group value g is not 0 is followed by the g items under it. Every tree
// item carries, in column 0 under Qt::UserRole, (flat index << 16) | tag.
// A tree is built once and then only its value texts change, so that a
// refresh every half second keeps the user's selection and expansion.
namespace PAStatTree {

constexpr int kItemDataRole = 256;

void Fill(QTreeWidget* tree, const QList<PTC_STAT*>* list, int tag);
// The tree's items in pre-order (all levels).
QList<QTreeWidgetItem*> PreOrder(QTreeWidget* tree);
// The flat index and tag an item carries.
int IndexOf(const QTreeWidgetItem* item);
int TagOf(const QTreeWidgetItem* item);
// "%1" of a value, empty when it is negative.
QString ValueText(int value);

}  // namespace PAStatTree
