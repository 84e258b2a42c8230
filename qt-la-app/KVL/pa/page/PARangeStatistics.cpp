#include "pa/page/PARangeStatistics.h"

#include <cstring>

#include "pa/framework/PTC_STAT.h"
#include "pa/framework/cProtocolStat.h"

namespace {

template <typename T>
void AppendRaw(QByteArray* key, T value) {
  key->append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

PARangeStatistics::~PARangeStatistics() { Free(); }

void PARangeStatistics::Free() {
  if (list_) {
    cProtocolStat::FreeStatItems(*list_);
    delete list_;
    list_ = nullptr;
  }
  key_.clear();
}

void PARangeStatistics::AppendShape(QByteArray* key, const QList<PTC_STAT*>* list) {
  if (!list) {
    AppendRaw<qint32>(key, -1);
    return;
  }
  AppendRaw<qint32>(key, qint32(list->size()));
  for (const PTC_STAT* item : *list) {
    AppendRaw<qint32>(key, qint32(item->values.size()));
    if (!item->values.isEmpty()) {
      AppendRaw<qint32>(key, item->values.first());
      AppendRaw<qint32>(key, item->values.last());
    }
    AppendShape(key, item->children);
  }
}

QList<PTC_STAT*>* PARangeStatistics::CopyForRange(const QList<PTC_STAT*>& source, qint64 start, qint64 end) {
  auto* out = new QList<PTC_STAT*>;
  for (const PTC_STAT* item : source) {
    auto* copy = new PTC_STAT;
    std::memcpy(copy->name, item->name, sizeof copy->name);
    copy->code = item->code;
    copy->group = item->group;
    copy->count = item->count;
    for (int row : item->values)
      if (start <= qint64(row) + 1 && qint64(row) + 1 <= end) copy->values.append(row);
    copy->value1 = qint32(copy->values.size());
    copy->value2 = -1;
    if (item->children && !item->children->isEmpty())
      copy->children = CopyForRange(*item->children, start, end);
    out->append(copy);
  }
  return out;
}

QList<PTC_STAT*>* PARangeStatistics::Get(const std::function<QList<PTC_STAT*>*()>& source, qint64 start,
                                         qint64 end, int table, bool captureRunning) {
  QByteArray key;
  AppendRaw<qint64>(&key, start);
  AppendRaw<qint64>(&key, end);
  AppendRaw<qint32>(&key, table);
  if (list_ && captureRunning && timer_.isValid() && timer_.elapsed() < kCacheMs && key_.startsWith(key))
    return list_;
  QList<PTC_STAT*>* snapshot = source ? source() : nullptr;
  if (!snapshot) {
    Free();
    return nullptr;
  }
  AppendRaw<quint64>(&key, quint64(reinterpret_cast<quintptr>(snapshot)));
  AppendShape(&key, snapshot);
  if (list_ && key == key_) return list_;
  Free();
  list_ = CopyForRange(*snapshot, start, end);
  key_ = key;
  timer_.start();
  ++builds_;
  return list_;
}
