#pragma once

#include <QMutex>
#include <QSemaphore>
#include <QWaitCondition>
#include <QtGlobal>
#include <atomic>

#include "zqplatform/SyncAnnotations.h"

// The gate of a live run: its own semaphore, or the live capture engine's
// when the engine drives the run (then the engine's converter holding all
// permits keeps the decoders off the store while it appends and trims).
// Taking and giving back are announced to the thread checker, which does
// not see Qt's semaphore.
class LiveDecodeGate {
 public:
  void UseSemaphore(QSemaphore* semaphore) { used_ = semaphore ? semaphore : &own_; }
  void acquire(int n = 1) {
    used_->acquire(n);
    zqplatform::SyncAcquired(used_);
  }
  bool tryAcquire(int n, int timeoutMs) {
    if (!used_->tryAcquire(n, timeoutMs)) return false;
    zqplatform::SyncAcquired(used_);
    return true;
  }
  void release(int n = 1) {
    zqplatform::SyncReleasing(used_);
    used_->release(n);
  }

 private:
  QSemaphore own_{1000};
  QSemaphore* used_ = &own_;
};

// What the live capture's controller shares with every decoder of a live
// run: the gate of 1000 permits (each decoder worker holds one while it
// computes; the converter takes all of them to append a block), the wake-up
// of waiting readers with its mutex, and the abort flag the plug-ins poll.
struct LiveDecodeSync {
  static constexpr int kPermits = 1000;

  LiveDecodeGate permits;
  QWaitCondition arrived;
  QMutex mutex;
  // Read by the plug-ins through their record; written with atomic stores.
  qint32 abortFlag = 0;

  bool Aborted() const { return __atomic_load_n(&abortFlag, __ATOMIC_ACQUIRE) != 0; }
  // Sets the flag and wakes every waiter, under the mutex so that no waiter
  // misses it between its check and its wait.
  void Abort() {
    QMutexLocker lock(&mutex);
    __atomic_store_n(&abortFlag, 1, __ATOMIC_RELEASE);
    arrived.wakeAll();
    turned_.wakeAll();
  }

  // Counts the blocks handed over; a waiter sleeps until it changes, so a
  // wake-up between its look at the data and its wait is never lost.
  quint64 generation = 0;

  quint64 Generation() const { return __atomic_load_n(&generation, __ATOMIC_ACQUIRE); }

  // The converter's end of a block: all permits back, every waiter woken.
  void Publish(bool hasRecords) {
    QMutexLocker lock(&mutex);
    __atomic_add_fetch(&generation, 1, __ATOMIC_RELEASE);
    toWake_ = hasRecords ? wanting_ : 0;
    woken_ = 0;
    permits.release(kPermits);
    if (hasRecords) arrived.wakeAll();
  }
  // Publish for a gate the engine gives back itself: the generation moves
  // and the waiters wake, and they take their permits once the engine
  // releases the gate.
  void Announce(bool hasRecords) {
    QMutexLocker lock(&mutex);
    __atomic_add_fetch(&generation, 1, __ATOMIC_RELEASE);
    if (hasRecords) arrived.wakeAll();
  }
  // The converter's start of a block: every worker woken by the last block
  // has taken its permit again. Without this the converter, which gets all
  // permits back at once, could take the gate again before any decoder ran.
  void WaitForWorkersTurn() {
    QMutexLocker lock(&mutex);
    while (woken_ < toWake_ && !Aborted()) turned_.wait(&mutex);
  }
  // A worker's wait, holding no permit: until a block arrives after the
  // generation seen (or the run aborts); returns holding a permit. A worker
  // counts as wanting its turn from its first look until it holds the
  // permit, so one that was between the two when a block came is waited
  // for as well.
  // heldWhileWaiting (when given) is locked for the wait alone and released
  // before the permit is taken again, so it tells others that this worker
  // waits for a block, not that it computes; likewise the waiting flag.
  void WaitForBlock(quint64 seen, QMutex* heldWhileWaiting = nullptr, std::atomic<bool>* waiting = nullptr) {
    if (heldWhileWaiting) heldWhileWaiting->lock();
    if (waiting) *waiting = true;
    {
      QMutexLocker lock(&mutex);
      ++wanting_;
      while (Generation() == seen && !Aborted()) arrived.wait(&mutex);
    }
    if (waiting) *waiting = false;
    if (heldWhileWaiting) heldWhileWaiting->unlock();
    permits.acquire();
    QMutexLocker lock(&mutex);
    --wanting_;
    ++woken_;
    turned_.wakeAll();
  }

 private:
  QWaitCondition turned_;
  int wanting_ = 0;
  int toWake_ = 0;
  int woken_ = 0;
};
