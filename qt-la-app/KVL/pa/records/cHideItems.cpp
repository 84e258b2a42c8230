#include "pa/records/cHideItems.h"

#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

#include <QElapsedTimer>

cHideItems::cHideItems(PAFilterModel* filterModel) : filterModel_(filterModel) {}

void cHideItems::Wake() {
  std::lock_guard<std::mutex> lock(waitMutex_);
  wakePending_ = true;
  wakeCondition_.notify_all();
}

void cHideItems::Sleep() {
  std::unique_lock<std::mutex> lock(waitMutex_);
  wakeCondition_.wait(lock, [this] { return wakePending_ || !running.load(); });
  wakePending_ = false;
}

void cHideItems::process() {
  busy = true;
  reportedRows = 0;
  nextRow = 0;
  shownCount = 0;
  QElapsedTimer progressClock;
  progressClock.start();
  auto* model = qobject_cast<PADataModel*>(filterModel_->sourceModel());
  zQListFileExt<PAReportRecord>* source = filterModel_->sourceList_;
  // A stop may have come before the thread started.
  while (running.load() && model && source) {
    const int n = model->LockedRowCount();
    if (nextRow.load() >= n || pauseRequest.load()) {
      emit filterModel_->sig_Finished();
      progressFlag = true;
      Sleep();
      progressFlag = false;
      pauseRequest = false;
      continue;
    }
    const int r = nextRow.load();
    const bool shown = r == 0 || (model->Context() && model->Context()->IsRowShown(r, model->ListId()));
    PAReportRecord copy;
    if (shown) copy.CopyUnshared(*source->at(r));
    {
      std::lock_guard<std::mutex> lock(*filterModel_->mapMutex_);
      // UpdateRecordSize may have restarted the maps meanwhile.
      if (nextRow.load() == r) {
        if (shown) {
          filterModel_->shownRowList_.append(r);
          filterModel_->shownList_->append(copy);
        }
        filterModel_->shownFlags_.append(shown ? 1 : 0);
        shownCount += shown ? 1 : 0;
        nextRow = r + 1;
      }
    }
    if (progressClock.elapsed() >= 1000) {
      progressClock.restart();
      progressFlag = true;
    }
  }
  progressFlag = true;
  if (model) nextRow = model->LockedRowCount();
  reportedRows = 0;
  if (source) source->ReleasePage();
  filterModel_->shownList_->ReleasePage();
  emit filterModel_->sig_Finished();
  busy = false;
  emit finished();
}
