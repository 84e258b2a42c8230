#pragma once

#include <QByteArray>
#include <QMutex>
#include <QReadWriteLock>
#include <QtGlobal>
#include <deque>
#include <memory>

// The report rows of a live decode as the plug-in hands them over: raw text
// in large blocks (nothing is copied or moved once stored) with one sample
// position and one text reference per row. Old rows are dropped from the
// head; a block is freed once every row in it has been dropped.
class LiveReportStore {
 public:
  static constexpr qint64 kDefaultBlockSize = 0x8000000;  // 128 MiB

  explicit LiveReportStore(qint64 blockSize = kDefaultBlockSize) : blockSize_(blockSize) {}

  struct Row {
    qint64 position;
    const char* text;
    qint32 length;
    qint32 block;  // serial number of the block holding the text
  };

  void Clear();
  void SetHeader(const char* text, int length);
  // False when the row cannot be stored (longer than a block, no memory).
  bool AppendRow(qint64 position, const char* text, int length);
  // Drops the rows whose position is below the given one; returns how many.
  qint64 DropRowsBefore(qint64 position);

  // Readers hold the read lock; the mutex guards appends against trimming
  // and copying of the row list.
  QReadWriteLock& Lock() { return lock_; }
  QMutex& Mutex() { return mutex_; }
  // Under the mutex.
  QByteArray Header() const { return header_; }
  const std::deque<Row>& Rows() const { return rows_; }
  qint64 DroppedRows() const { return dropped_; }
  qint64 TotalBytes() const { return total_; }
  int BlockCount() const { return int(blocks_.size()); }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    qint64 used = 0;
    qint64 capacity = 0;
    qint64 rows = 0;  // rows still stored in it
    qint32 serial = 0;
  };

  const qint64 blockSize_;
  QReadWriteLock lock_;
  QMutex mutex_;
  QByteArray header_;
  std::deque<Block> blocks_;
  std::deque<Row> rows_;
  qint64 dropped_ = 0;
  qint64 total_ = 0;
  qint32 nextSerial_ = 0;
};
