#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <functional>

struct PTC_STAT;

// The statistics of a display range of report rows: a copy of the
// protocol's statistics snapshot whose items count only the rows inside
// the range. The copy is kept with a key (the range, the table, the
// snapshot's address and shape) and built again only when the key
// changes; while a capture runs, a key of the same range younger than
// 500 ms answers without even reading the snapshot.
class PARangeStatistics {
 public:
  static constexpr int kCacheMs = 500;

  PARangeStatistics() = default;
  ~PARangeStatistics();
  PARangeStatistics(const PARangeStatistics&) = delete;
  PARangeStatistics& operator=(const PARangeStatistics&) = delete;

  // start and end are 1-based rows, both included; source gives the
  // protocol's snapshot (null: none). Null when there is no snapshot.
  QList<PTC_STAT*>* Get(const std::function<QList<PTC_STAT*>*()>& source, qint64 start, qint64 end, int table,
                        bool captureRunning);
  void Free();
  QList<PTC_STAT*>* List() const { return list_; }
  const QByteArray& Key() const { return key_; }
  // How many lists Get built (not taken from the cache).
  int BuildCount() const { return builds_; }

  // The copy of one list for the range (rows r with start <= r + 1 <= end).
  static QList<PTC_STAT*>* CopyForRange(const QList<PTC_STAT*>& source, qint64 start, qint64 end);
  static void AppendShape(QByteArray* key, const QList<PTC_STAT*>* list);

 private:
  QList<PTC_STAT*>* list_ = nullptr;
  QByteArray key_;
  QElapsedTimer timer_;
  int builds_ = 0;
};
