#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QtGlobal>

#include "core/lists/zQListRAM.h"

// The result lists of a live decode behind the plug-in's callback table:
// list 0 (u64 positions) with its attribute bytes, list 1 (int values),
// lists 3 and 4 (the same for a second result stream), and raw byte lists
// for any other id. Indexes are absolute: dropping elements from the head
// keeps the index of every element that stays. One lock covers appends,
// reads and trimming, so the GUI, the decoder workers and the converter
// never see a list half changed.
struct LiveResultLists {
  mutable QMutex lock;
  zQListRAM<quint64> positions;   // list 0
  zQListRAM<quint8> attributes;   // one per item of list 0
  zQListRAM<qint32> values;       // list 1
  zQListRAM<quint64> positions2;  // list 3
  zQListRAM<qint32> values2;      // list 4
  bool created[5] = {};
  QHash<int, QByteArray> raw;
  QHash<int, int> rawSize;

  void Clear() {
    QMutexLocker locker(&lock);
    positions.Clear();
    attributes.Clear();
    values.Clear();
    positions2.Clear();
    values2.Clear();
    for (bool& c : created) c = false;
    raw.clear();
    rawSize.clear();
  }
  // Items whose position and value have both arrived (under the lock).
  qint64 CompleteItems() const { return qMin(positions.count(), values.count()); }
};
