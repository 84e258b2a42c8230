#include "decode/AdvSearchThread.h"

#include "core/EnvSettings.h"
#include "decode/SearchSource.h"
#include "decode/SearchTree.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QReadWriteLock>

#include <vector>

namespace {

// Options entry "Use Multicore Processing": rows are evaluated whole.
constexpr int kMulticoreOption = 15;

// A read lock that is no lock for a table without one.
class OptionalReadLocker {
 public:
  explicit OptionalReadLocker(QReadWriteLock* lock) : lock_(lock) {
    if (lock_) lock_->lockForRead();
  }
  ~OptionalReadLocker() {
    if (lock_) lock_->unlock();
  }
  OptionalReadLocker(const OptionalReadLocker&) = delete;
  OptionalReadLocker& operator=(const OptionalReadLocker&) = delete;

 private:
  QReadWriteLock* lock_;
};

}  // namespace

AdvSearchThread::AdvSearchThread(std::atomic<bool>* stop, std::atomic<bool>* liveEnd,
                                 std::shared_ptr<const SearchSource> source, qint64 startRow, int startColumn,
                                 bool collectAll, QObject* parent)
    : QThread(parent),
      criteria_(std::make_unique<SearchCriteria>()),
      stop_(stop),
      liveEnd_(liveEnd),
      source_(std::move(source)),
      startRow_(startRow),
      startColumn_(startColumn),
      collectAll_(collectAll) {
  criteria_->SetDefaults();
}

AdvSearchThread::~AdvSearchThread() = default;

void AdvSearchThread::Setup(const SearchCriteria& criteria, bool backward, bool live) {
  *criteria_ = criteria;
  live_ = live;
  backward_ = collectAll_ ? false : backward;
}

QList<SearchHit> AdvSearchThread::TakeResults() {
  QMutexLocker lock(&mutex_);
  QList<SearchHit> taken;
  taken.swap(hits_);
  return taken;
}

void AdvSearchThread::Append(qint64 row, int column) {
  QMutexLocker lock(&mutex_);
  hits_.append(SearchHit{row, column});
}

void AdvSearchThread::run() {
  {
    QMutexLocker lock(&mutex_);
    hits_.clear();
  }
  if (!source_) return;
  SearchNode root;
  BuildSearchTree(*criteria_, &root);
  if (live_)
    ScanLive(&root);
  else
    ScanOnce(&root);
  FreeSearchTree(&root);
}

void AdvSearchThread::ScanOnce(const SearchNode* root) {
  qint64 rows = 0;
  int columns = 0;
  {
    OptionalReadLocker lock(source_->ReadLock());
    rows = source_->RowCount();
    columns = source_->ColumnCount();
  }
  if (columns <= 0) return;
  qint64 row = 0;
  int column = 0;
  if (!collectAll_) {
    row = startRow_;
    column = startColumn_ + (backward_ ? -1 : 1);
    if (column >= columns) {
      column = 0;
      ++row;
    } else if (column < 0) {
      column = columns - 1;
      --row;
    }
  }
  if (row < 0 || row >= rows) return;
  const QVariant option = GetEnvSetting(kMulticoreOption);
  const bool rowByRow = option.isValid() && option.type() != QVariant::Bool ? option.toInt() != 0 : true;
  if (!rowByRow)
    ScanCells(root, rows, columns, row, column);
  else if (backward_)
    ScanRowsBackward(root, columns, row, column);
  else
    ScanRowsForward(root, rows, columns, row, column);
}

void AdvSearchThread::ScanCells(const SearchNode* root, qint64 rows, int columns, qint64 row, int column) {
  SearchCursor cursor{source_.get(), row, column, backward_, columns};
  while (cursor.row >= 0 && cursor.row < rows) {
    if (Stopped()) return;
    currentRow_.store(cursor.row);
    bool hit = false;
    {
      OptionalReadLocker lock(source_->ReadLock());
      hit = MatchCell(root, cursor);
    }
    if (hit) {
      Append(cursor.row, cursor.column);
      if (!collectAll_) return;
    }
    if (!backward_) {
      if (++cursor.column >= columns) {
        cursor.column = 0;
        ++cursor.row;
      }
    } else if (--cursor.column < 0) {
      cursor.column = columns - 1;
      --cursor.row;
    }
  }
}

void AdvSearchThread::ScanRowsForward(const SearchNode* root, qint64 rows, int columns, qint64 row,
                                      int column) {
  std::vector<char> marks(size_t(columns), 0);
  for (; row < rows; ++row, column = 0) {
    if (Stopped()) return;
    currentRow_.store(row);
    std::fill(marks.begin(), marks.end(), 0);
    SearchCursor cursor{source_.get(), row, column, false, columns};
    {
      OptionalReadLocker lock(source_->ReadLock());
      for (int c = column; c < columns; ++c) marks[size_t(c)] = MatchCellInRow(root, cursor, c);
    }
    for (int c = column; c < columns; ++c) {
      if (!marks[size_t(c)]) continue;
      Append(row, c);
      if (!collectAll_) return;
    }
  }
}

void AdvSearchThread::ScanRowsBackward(const SearchNode* root, int columns, qint64 row, int column) {
  std::vector<char> marks(size_t(columns), 0);
  for (; row >= 0; --row, column = columns - 1) {
    if (Stopped()) return;
    currentRow_.store(row);
    std::fill(marks.begin(), marks.end(), 0);
    SearchCursor cursor{source_.get(), row, column, true, columns};
    {
      OptionalReadLocker lock(source_->ReadLock());
      for (int c = column; c >= 0; --c) marks[size_t(c)] = MatchCellInRow(root, cursor, c);
    }
    for (int c = column; c >= 0; --c) {
      if (marks[size_t(c)]) {
        Append(row, c);
        return;
      }
    }
  }
}

void AdvSearchThread::ScanLive(const SearchNode* root) {
  QReadWriteLock* lock = source_->ReadLock();
  int columns = 0;
  {
    OptionalReadLocker locker(lock);
    columns = source_->ColumnCount();
  }
  if (columns <= 0) return;
  qint64 i = 0;
  int column = 0;
  while (!Stopped()) {
    bool caughtUp = false;
    {
      OptionalReadLocker locker(lock);
      const qint64 offset = source_->FirstRowOffset();
      const qint64 rows = source_->RowCount();
      if (i < offset) {
        i = offset;
        column = 0;
      }
      if (i < offset + rows) {
        currentRow_.store(i - offset);
        const SearchCursor cursor{source_.get(), i - offset, column, backward_, columns};
        if (MatchCell(root, cursor)) Append(i, column);
        if (++column >= columns) {
          column = 0;
          ++i;
        }
      } else if (liveEnd_->load()) {
        return;
      } else {
        caughtUp = true;
      }
    }
    if (caughtUp) QThread::msleep(1);
  }
}
