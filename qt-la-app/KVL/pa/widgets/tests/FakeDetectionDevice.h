#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSemaphore>
#include <atomic>
#include <vector>

#include "device/DeviceApi.h"

// The device calls of the bit-rate detection answered in the test process:
// what the worker programs is recorded, the read queue hands out one block
// over and over, and a test can unplug the device or hold a call in flight.
struct FakeDetectionDevice {
  static FakeDetectionDevice* active;

  QMutex lock;
  std::vector<quint64> sampleRates, lowMasks, highMasks;
  QByteArray triggerBlock;
  int queueInits = 0;
  int closes = 0;
  QByteArray queueBlock;
  std::atomic<bool> connected{true};
  std::atomic<bool> holdNextConnectCheck{false};
  QSemaphore holding, release;

  FakeDetectionDevice() {
    active = this;
    DeviceApi::Clear();
    auto& t = DeviceApi::table;
    t.paIsConnectDev = +[](int32_t) -> int32_t {
      FakeDetectionDevice* d = active;
      if (d->holdNextConnectCheck.exchange(false)) {
        d->holding.release();
        d->release.acquire();
      }
      return d->connected ? 1 : -1;
    };
    t.paSetSampleRate = +[](int32_t, uint64_t rate) {
      QMutexLocker l(&active->lock);
      active->sampleRates.push_back(rate);
      return true;
    };
    t.paSetChMaskLo = +[](int32_t, uint64_t mask) {
      QMutexLocker l(&active->lock);
      active->lowMasks.push_back(mask);
      return true;
    };
    t.paSetChMaskHi = +[](int32_t, uint64_t mask) {
      QMutexLocker l(&active->lock);
      active->highMasks.push_back(mask);
      return true;
    };
    t.paSendCmd = +[](int32_t, int32_t type, void* data, int32_t length) {
      QMutexLocker l(&active->lock);
      if (type == 1 && data) active->triggerBlock = QByteArray(static_cast<const char*>(data), length);
      return true;
    };
    t.paInitReadQueue = +[](int32_t, int32_t, int32_t) {
      QMutexLocker l(&active->lock);
      ++active->queueInits;
      return true;
    };
    t.paCloseReadQueue = +[](int32_t) {
      QMutexLocker l(&active->lock);
      ++active->closes;
    };
    t.paReadQueueDataCnt = +[](int32_t) -> int32_t { return 1; };
    t.paReadQueueData = +[](int32_t, uint32_t** data, int32_t* length) {
      QMutexLocker l(&active->lock);
      QByteArray& block = active->queueBlock;
      *data = block.isEmpty() ? nullptr : reinterpret_cast<uint32_t*>(block.data());
      *length = int32_t(block.size());
      return !block.isEmpty();
    };
  }
  ~FakeDetectionDevice() {
    DeviceApi::Clear();
    active = nullptr;
  }

  template <typename T>
  std::vector<T> Copy(const std::vector<T>& v) {
    QMutexLocker l(&lock);
    return v;
  }
  int QueueInits() {
    QMutexLocker l(&lock);
    return queueInits;
  }
  QByteArray TriggerBlock() {
    QMutexLocker l(&lock);
    return triggerBlock;
  }
  void SetQueueBlock(const QByteArray& block) {
    QMutexLocker l(&lock);
    queueBlock = block;
  }
};
