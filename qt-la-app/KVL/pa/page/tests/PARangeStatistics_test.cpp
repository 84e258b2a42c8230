#include <gtest/gtest.h>

#include <QThread>
#include <QTreeWidget>
#include <cstring>

#include "WaitFor.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/page/PARangeStatistics.h"
#include "pa/page/PAStatTree.h"

namespace {

PTC_STAT* Item(const char* name, int group, QList<int> values) {
  auto* s = new PTC_STAT;
  std::strncpy(s->name, name, sizeof s->name - 1);
  s->group = qint16(group);
  s->values = values;
  s->value1 = int(values.size());
  return s;
}

struct Snapshot {
  Snapshot() { list = {Item("A", 1, {0, 1, 2, 9}), Item("A1", 0, {1}), Item("B", 0, {})}; }
  ~Snapshot() { cProtocolStat::FreeStatItems(list); }
  QList<PTC_STAT*> list;
  int reads = 0;
  std::function<QList<PTC_STAT*>*()> Source() {
    return [this] {
      ++reads;
      return &list;
    };
  }
};

}  // namespace

TEST(PARangeStatistics, ARangeKeepsTheRowsInsideItAndIsBuiltAgainOnlyForANewShape) {
  Snapshot snap;
  PARangeStatistics range;
  QList<PTC_STAT*>* out = range.Get(snap.Source(), 2, 3, 0, false);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->size(), 3);
  EXPECT_EQ(out->at(0)->values, (QList<int>{1, 2}));
  EXPECT_EQ(out->at(0)->value1, 2);
  EXPECT_EQ(out->at(0)->value2, -1);
  EXPECT_EQ(out->at(1)->value1, 1);
  EXPECT_EQ(out->at(2)->value1, 0);
  EXPECT_EQ(out->at(2)->children, nullptr);

  // The same shape answers from the cache; a new row hit is a new shape.
  EXPECT_EQ(range.Get(snap.Source(), 2, 3, 0, false), out);
  EXPECT_EQ(range.BuildCount(), 1);
  snap.list[2]->values.append(2);
  QList<PTC_STAT*>* again = range.Get(snap.Source(), 2, 3, 0, false);
  EXPECT_EQ(range.BuildCount(), 2);
  EXPECT_EQ(again->at(2)->value1, 1);
  // Another table or range is another key.
  range.Get(snap.Source(), 2, 3, 1, false);
  EXPECT_EQ(range.BuildCount(), 3);

  // No snapshot: nothing kept.
  EXPECT_EQ(range.Get([] { return nullptr; }, 2, 3, 0, false), nullptr);
  EXPECT_EQ(range.List(), nullptr);
  EXPECT_TRUE(range.Key().isEmpty());
}

TEST(PARangeStatistics, DuringACaptureTheSameRangeIsNotReadAgainWithinHalfASecond) {
  Snapshot snap;
  PARangeStatistics range;
  QList<PTC_STAT*>* first = range.Get(snap.Source(), 1, 100, 0, true);
  snap.list[2]->values.append(5);
  EXPECT_EQ(range.Get(snap.Source(), 1, 100, 0, true), first);
  EXPECT_EQ(snap.reads, 1) << "the snapshot is not even read";
  EXPECT_TRUE(WaitFor([&] {
    range.Get(snap.Source(), 1, 100, 0, true);
    return range.BuildCount() == 2;
  }));
  EXPECT_EQ(range.List()->at(2)->value1, 1);
}

TEST(PAStatTree, ATreeIsBuiltOnceThenGrowsAndOnlyItsTextsChange) {
  Snapshot snap;
  QTreeWidget tree;
  tree.setColumnCount(3);
  PAStatTree::Fill(&tree, &snap.list, -1);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  QTreeWidgetItem* a = tree.topLevelItem(0);
  EXPECT_EQ(a->childCount(), 1);
  EXPECT_EQ(a->data(0, Qt::UserRole).toInt(), int(0xFFFF));
  EXPECT_EQ(PAStatTree::IndexOf(tree.topLevelItem(1)), 2);
  EXPECT_EQ(tree.topLevelItem(1)->data(0, Qt::UserRole).toInt(), int((2u << 16) | 0xFFFFu));

  a->setExpanded(true);
  snap.list[0]->value1 = 42;
  PAStatTree::Fill(&tree, &snap.list, -1);
  EXPECT_EQ(tree.topLevelItem(0), a);
  EXPECT_TRUE(a->isExpanded());
  EXPECT_EQ(a->text(1), QStringLiteral("42"));

  // A new sub-item and a new top-level item join the tree in place.
  snap.list[0]->group = 2;
  snap.list.insert(2, Item("A2", 0, {3}));
  snap.list.append(Item("C", 0, {4}));
  PAStatTree::Fill(&tree, &snap.list, 7);
  EXPECT_EQ(tree.topLevelItem(0), a);
  ASSERT_EQ(a->childCount(), 2);
  EXPECT_EQ(a->child(1)->text(0), QStringLiteral("A2"));
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("C"));
  EXPECT_EQ(PAStatTree::TagOf(a), 7) << "existing items take the new item data";
  EXPECT_EQ(PAStatTree::IndexOf(tree.topLevelItem(1)), 3);

  PAStatTree::Fill(&tree, nullptr, -1);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}
