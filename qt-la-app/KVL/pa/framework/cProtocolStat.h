#pragma once

#include "pa/framework/PTC_STAT.h"

#include <QList>
#include <QMutex>

class PAProtocolContext;

// Base of every protocol module's statistics: the live tree that the
// decoder updates on the capture thread (under mutex()) and the snapshot
// that the page shows. The page only ever gets the snapshot, copied under
// the mutex, so it never reads a tree the decoder is changing.
class cProtocolStat {
 public:
  explicit cProtocolStat(PAProtocolContext* context) : context_(context) {}
  virtual ~cProtocolStat();
  cProtocolStat(const cProtocolStat&) = delete;
  cProtocolStat& operator=(const cProtocolStat&) = delete;

  // Rebuilds the live tree from the module's items and zeroes its counters.
  virtual void ResetStatistics() = 0;
  virtual void ClearStatistics() = 0;

  // The tree to show: a snapshot of the live tree, taken again only when
  // the live tree changed. A pending reset request of the context empties
  // both. Null while the object is being destroyed.
  QList<PTC_STAT*>* GetStatItems(PAProtocolContext* context);

  static void FreeStatItems(QList<PTC_STAT*>& list);
  static void ResetStatItem(PTC_STAT* item);
  static void CopyStatItems(QList<PTC_STAT*>& dst, const QList<PTC_STAT*>& src);
  static void ReplaceStatItems(QList<PTC_STAT*>& dst, const QList<PTC_STAT*>* src);
  static bool StatItemsDiffer(const QList<PTC_STAT*>* a, const QList<PTC_STAT*>* b);
  // Position of the item with code in list, -1 when none.
  static int FindSubItem(const QList<PTC_STAT*>& list, int code);

  PAProtocolContext* context() const { return context_; }
  // Guards the live tree: modules hold it while they change items().
  QMutex& mutex() { return mutex_; }
  QList<PTC_STAT*>& items() { return items_; }

  int counter = 0;

 private:
  QList<PTC_STAT*> items_;
  QList<PTC_STAT*> snapshot_;
  PAProtocolContext* context_;
  QMutex mutex_;
  bool closing_ = false;
};
