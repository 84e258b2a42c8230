#pragma once
// Small state-machine triggers for the record tests, built from the records
// so each test states only what it is about.
#include "trigger/record/ClauseLabel.h"
#include "trigger/record/ClauseSettingData.h"

namespace ClauseTest {

inline ClauseConditionRecord Edge(const char* name, int edge, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = name;
  c.sourceId = 0;
  c.compare = kCompareEdge;
  c.value = edge;
  c.joiner = joiner;
  return c;
}

inline ClauseConditionRecord Pattern(const char* name, int compare, int64_t value, int64_t mask,
                                     int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = name;
  c.sourceId = 0;
  c.compare = compare;
  c.value = value;
  c.mask = mask;
  c.joiner = joiner;
  return c;
}

inline ClauseConditionRecord Resource(int k, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = QByteArray("Timer/Counter ") + QByteArray::number(k);
  c.sourceId = ClauseSource::kTimerCounter0 + k;
  c.joiner = joiner;
  return c;
}

// Appends a state whose branches are given as (record, conditions).
inline void AddState(ClauseSettingData& d,
                     const QVector<QPair<ClauseBranchRecord, QVector<ClauseConditionRecord>>>& branches,
                     const QByteArray& description = QByteArray()) {
  ClauseStateRecord s;
  s.branchCount = branches.size();
  s.stateNumber = d.states.size();
  s.description = description;
  d.states.append(s);
  for (auto b : branches) {
    b.first.conditionCount = b.second.size();
    d.branches.append(b.first);
    d.conditions += b.second;
  }
}

inline ClauseBranchRecord Branch(int kind = 0, int32_t next = ClauseNext::kAuto, int64_t actions = 0) {
  ClauseBranchRecord b;
  b.kind = kind;
  b.next = next;
  b.actions = actions;
  return b;
}

// Every channel 0..127 as "CH-nn", plus two buses.
inline QVector<ClauseLabel> Labels() {
  QVector<ClauseLabel> v;
  for (int c = 0; c < 128; ++c)
    v.append({QByteArray("CH-") + QByteArray::number(c).rightJustified(2, '0'), 0, {c}});
  v.append({"Bus_[A7:A0]", 1, {0, 1, 2, 3, 4, 5, 6, 7}});
  v.append({"Bus_[A8:A1]", 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  v.append({"Span", 1, {30, 31, 32, 33}});
  return v;
}

}  // namespace ClauseTest
