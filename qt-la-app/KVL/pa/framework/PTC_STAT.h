#pragma once

#include <QList>
#include <QtGlobal>

// One node of a protocol's statistics tree (a row of the statistics view):
// its code, group, text, counters and sub-items. Copies share the child
// list; cProtocolStat makes deep copies where the tree crosses threads.
struct PTC_STAT {
  qint16 code = -1;
  qint16 group = 0;
  char name[64] = {};
  qint32 count = 0;
  qint32 value1 = -1;
  qint32 value2 = -1;
  QList<PTC_STAT*>* children = nullptr;  // owned by the tree, may be null
  QList<int> values;
};
