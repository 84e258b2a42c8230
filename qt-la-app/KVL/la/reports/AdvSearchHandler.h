#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

#include "decode/AdvSearchThread.h"
#include "decode/SearchCriteria.h"
#include "la/reports/AdvSearchWidget.h"

class AdvSearchDisplayWidget;
class AdvSearchResultModel;
class QAbstractItemModel;
class SearchSource;

// The advanced search of one logic-analyzer page: owns the criteria, the
// search bar, the result model and the result window; binds the search to
// the report table shown, runs each search on its own thread, feeds the
// hits into the result model every 300 ms and tells the page which cell to
// select. A repeated search on an unchanged table reuses the hits of the
// last collect-all scan.
class AdvSearchHandler : public QObject {
  Q_OBJECT
 public:
  explicit AdvSearchHandler(QObject* page);
  ~AdvSearchHandler() override;

  AdvSearchWidget* CreateSearchBar(QWidget* parent);
  // Ignored while a search runs.
  void SetSearchTarget(QAbstractItemModel* source, bool collectAll, const QString& title);
  void StartSearch(bool backward, qint64 row, int column, bool live);
  bool GetNextResult(qint64* row, int* column);
  bool GetResult(int index, qint64* row, int* column);
  void EndLiveSearch() { liveEnd_.store(true); }
  // Stops a running search and waits for its thread (before the tables it
  // reads go away).
  void StopAndWait();
  void Retranslate();
  void SetSearchViewChecked(bool on);
  void FocusSearchText();

  bool IsSearching() const { return running_ != nullptr; }
  int ScanCount() const { return scans_; }
  SearchCriteria* Criteria() { return &criteria_; }
  AdvSearchWidget* SearchBar() const { return bar_; }
  AdvSearchResultModel* ResultModel() const { return results_; }
  AdvSearchDisplayWidget* ResultWindow() const { return window_; }
  // The first-row offset of the bound table (live hits are absolute).
  qint64 SourceRowOffset() const;

 signals:
  void sig_SearchFinished();
  void sig_StartSearch(bool upward);
  void sig_JumpToSearch(int index);
  void sig_UpdateSearchPos(quint64 timeStamp);

 public slots:
  void on_SearchOptionUpdated() {}
  void on_ProgressTimer();
  void on_ForceStopSearch();
  void on_SearchFinished();

 private:
  bool HitBeyondPosition() const;
  void TakeHits(AdvSearchThread* thread);

  bool live_ = false;
  bool collectAll_ = true;
  std::atomic<bool> stop_{false};
  bool backward_ = false;
  std::atomic<bool> liveEnd_{false};
  qint64 positionRow_ = 0;
  int positionColumn_ = 0;
  QTimer progress_;
  QPointer<AdvSearchWidget> bar_;
  QPointer<AdvSearchThread> running_;
  AdvSearchResultModel* results_;
  SearchCriteria criteria_;
  QPointer<QAbstractItemModel> source_;
  std::shared_ptr<const SearchSource> searchSource_;
  AdvSearchDisplayWidget* window_;
  SearchCriteria lastCriteria_;
  QAbstractItemModel* lastSource_ = nullptr;
  qint64 lastRows_ = 0;
  int lastColumns_ = 0;
  bool interrupted_ = false;
  int scans_ = 0;
};
