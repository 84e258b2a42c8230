#pragma once
// Turns state-machine trigger conditions into channel events of the four
// slots and gives every distinct event a resource id (16 x slot + n), so
// that conditions needing the same event share one comparator. Timer and
// counter conditions take the fixed ids 64..67. The editor counts the keys
// per slot for its status; the compiler lays them out as the comparator
// table.
#include <QList>
#include <QVector>
#include <vector>

#include "trigger/record/ChannelEventKey.h"
#include "trigger/record/ChannelEventTable.h"
#include "trigger/record/ClauseLabel.h"
#include "trigger/record/ClauseRecords.h"

class ChannelEventAllocator {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kEventsPerSlot = 16;
  static constexpr int kMaxEvents = 64;
  static constexpr int kTimerCounterId = 64;

  explicit ChannelEventAllocator(QVector<ClauseLabel> labels = {});

  void SetLabels(QVector<ClauseLabel> labels) { labels_ = std::move(labels); }
  const QVector<ClauseLabel>& Labels() const { return labels_; }

  void Reset();
  QList<int> Allocate(const ClauseConditionRecord& condition, bool highRate);
  int IdFor(const ChannelEventKey& key);
  // False when a key names a slot above 3, a slot holds more than 16 keys
  // or there are more than 64; no entry is ever written outside the table.
  bool BuildEventTable(ChannelEventTable* table) const;

  int LabelChannelCount(int label) const;
  int LabelChannel(int label, int j) const;
  int LabelIndex(const QByteArray& name) const;

  int KeyCount() const { return int(keys_.size()); }
  int KeysInSlot(int slot) const;
  const ChannelEventKey& Key(int i) const { return keys_[size_t(i)]; }

 private:
  std::vector<ChannelEventKey> keys_;
  QList<int> ids_;
  QVector<ClauseLabel> labels_;
};
