#pragma once

#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <memory>

#include "decode/SearchCriteria.h"
#include "decode/SearchHit.h"

class SearchSource;
struct SearchNode;

// One advanced search over one report table: either once from a start cell
// (the first hit in the direction, or every hit of the table), or following
// a live table that grows (and drops its oldest rows) until the capture
// ends. Every cell is read under the table's read lock. The hits collect
// in a list the controller takes in batches; no signal is sent per hit.
class AdvSearchThread : public QThread {
  Q_OBJECT
 public:
  AdvSearchThread(std::atomic<bool>* stop, std::atomic<bool>* liveEnd,
                  std::shared_ptr<const SearchSource> source, qint64 startRow, int startColumn,
                  bool collectAll, QObject* parent = nullptr);
  ~AdvSearchThread() override;

  // Backward is ignored with collect-all.
  void Setup(const SearchCriteria& criteria, bool backward, bool live);
  QList<SearchHit> TakeResults();
  // The model row being scanned.
  qint64 CurrentRow() const { return currentRow_.load(); }

 protected:
  void run() override;

 private:
  void Append(qint64 row, int column);
  void ScanOnce(const SearchNode* root);
  void ScanCells(const SearchNode* root, qint64 rows, int columns, qint64 row, int column);
  void ScanRowsForward(const SearchNode* root, qint64 rows, int columns, qint64 row, int column);
  void ScanRowsBackward(const SearchNode* root, int columns, qint64 row, int column);
  void ScanLive(const SearchNode* root);
  bool Stopped() const { return stop_->load(); }

  std::unique_ptr<SearchCriteria> criteria_;
  QMutex mutex_;
  QList<SearchHit> hits_;
  std::atomic<bool>* stop_;
  std::atomic<bool>* liveEnd_;
  std::shared_ptr<const SearchSource> source_;
  qint64 startRow_;
  int startColumn_;
  bool collectAll_;
  bool backward_ = false;
  std::atomic<qint64> currentRow_{0};
  bool live_ = false;
};
