#include "pa/records/cHideItems.h"

#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

cHideItems::cHideItems(PAFilterModel* filterModel) : filterModel_(filterModel) {}

void cHideItems::Wake() {
  QMutexLocker lock(&waitMutex_);
  wakePending_ = true;
  wakeCondition_.wakeAll();
}

void cHideItems::Sleep() {
  QMutexLocker lock(&waitMutex_);
  while (!wakePending_ && running.load()) wakeCondition_.wait(&waitMutex_);
  wakePending_ = false;
}

void cHideItems::process() {
  busy = true;
  reportedRows = 0;
  nextRow = 0;
  shownCount = 0;
  QElapsedTimer progressClock, eventClock;
  progressClock.start();
  eventClock.start();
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
      QMutexLocker lock(filterModel_->mapMutex_);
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
    if (eventClock.elapsed() >= 300) {
      eventClock.restart();
      QCoreApplication::processEvents();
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
  QThread::msleep(5);
  emit filterModel_->sig_Finished();
  busy = false;
  emit finished();
}
