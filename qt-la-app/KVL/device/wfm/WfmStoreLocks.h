#pragma once

#include "device/wfm/WfmDataStore.h"
#include "zqplatform/SyncAnnotations.h"

// The store's read and write locks in a form a thread checker can follow:
// Qt's lock hands the data over through atomics the checker does not see,
// so the hand-over is told to it as well. Used where a live run writes the
// store while the page reads it.
class WfmStoreReadLock {
 public:
  explicit WfmStoreReadLock(const WfmDataStore& store) : store_(store) {
    store_.lock.lockForRead();
    zqplatform::SyncAcquired(&store_.lock);
  }
  ~WfmStoreReadLock() {
    zqplatform::SyncReleasing(&store_.lock);
    store_.lock.unlock();
  }
  WfmStoreReadLock(const WfmStoreReadLock&) = delete;
  WfmStoreReadLock& operator=(const WfmStoreReadLock&) = delete;

 private:
  const WfmDataStore& store_;
};

class WfmStoreWriteLock {
 public:
  explicit WfmStoreWriteLock(WfmDataStore& store) : store_(store) {
    store_.lock.lockForWrite();
    zqplatform::SyncAcquired(&store_.lock);
  }
  ~WfmStoreWriteLock() {
    zqplatform::SyncReleasing(&store_.lock);
    store_.lock.unlock();
  }
  WfmStoreWriteLock(const WfmStoreWriteLock&) = delete;
  WfmStoreWriteLock& operator=(const WfmStoreWriteLock&) = delete;

 private:
  WfmDataStore& store_;
};
