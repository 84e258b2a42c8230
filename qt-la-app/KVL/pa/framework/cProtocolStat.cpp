#include "pa/framework/cProtocolStat.h"

#include "pa/framework/PAProtocolContext.h"

#include <QMutexLocker>

cProtocolStat::~cProtocolStat() {
  QMutexLocker lock(&mutex_);
  closing_ = true;
  FreeStatItems(snapshot_);
  FreeStatItems(items_);
}

QList<PTC_STAT*>* cProtocolStat::GetStatItems(PAProtocolContext* context) {
  QMutexLocker lock(&mutex_);
  if (closing_) return nullptr;
  if (context && context->statResetRequest) {
    context->statResetRequest = 0;
    FreeStatItems(snapshot_);
    FreeStatItems(items_);
    return &snapshot_;
  }
  if (!items_.isEmpty() && StatItemsDiffer(&items_, &snapshot_)) {
    FreeStatItems(snapshot_);
    CopyStatItems(snapshot_, items_);
  }
  return &snapshot_;
}

void cProtocolStat::FreeStatItems(QList<PTC_STAT*>& list) {
  for (PTC_STAT* item : list) {
    if (item->children) {
      FreeStatItems(*item->children);
      delete item->children;
    }
    delete item;
  }
  list.clear();
}

void cProtocolStat::ResetStatItem(PTC_STAT* item) {
  if (!item) return;
  if (item->children) {
    FreeStatItems(*item->children);
    delete item->children;
  }
  item->code = -1;
  item->group = 0;
  item->name[0] = '\0';
  item->count = 0;
  item->value1 = -1;
  item->value2 = -1;
  item->children = nullptr;
  item->values.clear();
}

void cProtocolStat::CopyStatItems(QList<PTC_STAT*>& dst, const QList<PTC_STAT*>& src) {
  for (const PTC_STAT* item : src) {
    auto* copy = new PTC_STAT(*item);
    // A list of its own, detached from the source's on both levels.
    copy->values = QList<int>(item->values.begin(), item->values.end());
    if (item->children) {
      copy->children = new QList<PTC_STAT*>();
      CopyStatItems(*copy->children, *item->children);
    }
    dst.append(copy);
  }
}

void cProtocolStat::ReplaceStatItems(QList<PTC_STAT*>& dst, const QList<PTC_STAT*>* src) {
  if (!src) return;
  FreeStatItems(dst);
  CopyStatItems(dst, *src);
}

bool cProtocolStat::StatItemsDiffer(const QList<PTC_STAT*>* a, const QList<PTC_STAT*>* b) {
  if (!a && !b) return false;
  if (!a || !b) return true;
  if (a->size() != b->size()) return true;
  for (int i = 0; i < a->size(); ++i) {
    const PTC_STAT* x = a->at(i);
    const PTC_STAT* y = b->at(i);
    if (x->group != y->group || x->count != y->count || x->value1 != y->value1 || x->value2 != y->value2 ||
        x->values.size() != y->values.size() || StatItemsDiffer(x->children, y->children))
      return true;
  }
  return false;
}

int cProtocolStat::FindSubItem(const QList<PTC_STAT*>& list, int code) {
  for (int i = 0; i < list.size(); ++i) {
    if (list[i]->code == code) return i;
  }
  return -1;
}
