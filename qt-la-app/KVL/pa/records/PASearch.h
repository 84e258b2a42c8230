#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/records/PARowMatch.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

class PADataModel;
class PAFilterModel;

// The search of one report table. A worker on a thread of its own finds
// the rows that contain a text, in one column or in any, one hit per loop
// turn, and keeps a hit flag per table row scanned (the table model shows
// the search mark from them). Table rows are report rows, or positions
// among the shown rows while the filter is applied. During a capture the
// search extends itself over the rows appended since its last scan.
class PASearch : public QObject {
  Q_OBJECT

 public:
  PASearch();

  // Starts or replaces the search; a null model detaches it. The result
  // tells whether there is scanning to do.
  bool Start(PADataModel* model, PAFilterModel* filterModel, zQListFileExt<PAReportRecord>* list,
             const QString& text, int column, bool filtered);
  // Prepares the next scan over rows that arrived; whether one is due.
  bool Refresh();
  // Announce the next or previous hit after fromRow with sig_FoundRec;
  // false when there are no hits, none in that direction, or on abort.
  bool FindNext(int fromRow);
  bool FindPrev(int fromRow);
  // 0: no text (out unchanged); 1: the hits so far; 2: nothing found.
  int FindMessage(QString* out) const;
  bool Abort();
  void ClearAbort() { abort_ = false; }
  // Ends the search and the worker's loop.
  void Stop();
  // Wakes the worker, which then looks for new rows.
  void Wake();
  int FoundCount() const { return foundCount_.load(); }
  bool FoundRowAt(int row, int* out);
  int CurrentCount() const;
  bool IsSourceRowShown(int row) const;
  void SetSearchLimit(bool textEmpty);

  bool IsPending() const { return pending_.load(); }
  bool IsRunning() const { return running_.load(); }
  bool HasRows() const;
  // Hit flags by table row (a copy, taken under their mutex).
  QList<char> HitFlags() const;

 signals:
  void finished();
  void sig_Close();
  void sig_ShowFindingUI();
  void sig_ShowFindItemsUI();
  void sig_ShowFindMsg(int iMsg);
  void sig_FoundRec(int iRec);

 public slots:
  void process();

 private:
  bool RefreshLocked();
  void Step();
  int HitAt(int i) const;
  zQListBase<PAReportRecord>* SearchedList() const;
  void Sleep();

  QList<int> hitRows_;
  mutable std::mutex stateMutex_;
  PADataModel* model_ = nullptr;
  PAFilterModel* filterModel_ = nullptr;
  zQListFileExt<PAReportRecord>* list_ = nullptr;
  PAReportRecord pattern_;
  PARowMatchContext matchContext_;
  std::atomic<bool> pending_{false};
  QString text_;
  std::atomic<int> scannedCount_{0};
  int shownAtScan_ = 0;
  int column_ = 0;
  std::atomic<int> foundCount_{0};
  std::atomic<int> position_{0};
  std::atomic<bool> abort_{true};
  bool rerunEmpty_ = false;
  std::atomic<bool> running_{false};
  bool filtered_ = false;
  std::condition_variable wakeCondition_;
  std::mutex waitMutex_;
  bool wakePending_ = false;
  QList<char> hitFlags_;
  mutable std::mutex hitMutex_;
};
