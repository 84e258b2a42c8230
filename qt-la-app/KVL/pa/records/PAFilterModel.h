#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

class cHideItems;

// The proxy between a report table and its PADataModel. Without a filter
// it passes every row. With the protocol filter applied, a cHideItems
// worker decides the report rows one by one on a thread of its own and
// builds, under one mutex, a flag per report row, the ascending list of
// shown report rows (position k is table row k) and copies of the shown
// rows, over which the search runs in filtered mode. The proxy owns the
// worker and its thread and joins the thread when it stops the worker.
class PAFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit PAFilterModel(QObject* parent = nullptr);
  ~PAFilterModel() override;

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetTitles(const QStringList& titles);
  void SetSourceList(zQListFileExt<PAReportRecord>* list);
  zQListFileExt<PAReportRecord>* SourceList() const { return sourceList_; }
  zQListFileExt<PAReportRecord>* ShownList() const { return shownList_; }
  std::mutex* MapMutex() const { return mapMutex_.get(); }

  void StartHideItems();
  void StopHideItems();
  // Ends the worker but keeps the maps (the page is closing).
  void StopHideWorker();
  // Makes the worker report and sleep until UpdateRecordSize wakes it.
  void PauseHideWorker();
  bool HasHideWorker() const;
  // True once after a StopHideItems; else the worker's progress since the
  // last report, which the call then takes as reported.
  bool GetHideProgress(int* reported, int* next);
  int HideNextRow() const;
  int HideShownCount() const;
  bool IsPassThrough() const { return passThrough_; }

  int SourceToShownRow(int sourceRow) const;
  int ShownToSourceRow(int shownRow) const;
  int ShownIndexToSourceRow(const QModelIndex& index) const;
  int ViewRowToSourceRow(int row) const;
  // The shown flag of a report row (false past the rows decided).
  bool IsSourceRowShown(int sourceRow) const;
  int IndexOfShownRecord(const PAReportRecord& pattern, int from);

 signals:
  void sig_Finished();

 public slots:
  bool UpdateRecordSize();

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

 private:
  friend class cHideItems;
  void StopWorker();

  zQListFileExt<PAReportRecord>* sourceList_ = nullptr;
  zQListFileExt<PAReportRecord>* shownList_ = nullptr;
  std::unique_ptr<std::mutex> mapMutex_;
  mutable std::mutex titleMutex_;
  bool passThrough_ = true;
  QList<char> shownFlags_;
  QList<int> shownRowList_;
  std::unique_ptr<cHideItems> hideWorker_;
  std::thread hideThread_;
  // A worker stopped by StopHideItems whose end GetHideProgress has not
  // yet reported.
  bool stopUnreported_ = false;
  int numColumns_ = 0;
  QStringList titles_;
};
