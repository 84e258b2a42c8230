#pragma once

#include "device/capture/LiveCaptureSource.h"
#include "device/capture/LiveCaptureView.h"
#include "device/capture/LiveDecoder.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"
#include "zqplatform/SyncAnnotations.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QWaitCondition>

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// A device stream for the live engine: blocks handed out in order; when
// none is queued, `generate` (if set) makes the next one, else the read
// delivers nothing.
class QueuedLiveSource : public LiveCaptureSource {
 public:
  explicit QueuedLiveSource(Settings settings, quint32 blockSize = 0x200000)
      : settings_(settings), blockSize_(blockSize) {}

  void Queue(std::vector<uchar> block) {
    std::lock_guard<std::mutex> locker(mutex_);
    blocks_.push_back(std::move(block));
  }
  // Splits bytes into blocks of at most the block size.
  void QueueStream(const std::vector<uchar>& bytes, size_t blockBytes) {
    for (size_t at = 0; at < bytes.size(); at += blockBytes)
      Queue(std::vector<uchar>(bytes.begin() + long(at),
                               bytes.begin() + long(std::min(bytes.size(), at + blockBytes))));
  }
  void SetGenerator(std::function<std::vector<uchar>()> generate) {
    std::lock_guard<std::mutex> locker(mutex_);
    generate_ = std::move(generate);
  }
  bool Drained() const {
    std::lock_guard<std::mutex> locker(mutex_);
    return blocks_.empty();
  }

  quint32 GetLiveBlockSize() const override { return blockSize_; }
  bool ReadLiveBlock(uchar* buffer) override {
    std::vector<uchar> block;
    {
      std::lock_guard<std::mutex> locker(mutex_);
      if (!blocks_.empty()) {
        block = std::move(blocks_.front());
        blocks_.pop_front();
      } else if (generate_) {
        block = generate_();
      }
    }
    if (block.empty()) return false;
    std::memcpy(buffer, block.data(), block.size());
    last_ = qint64(block.size());
    return true;
  }
  qint64 GetLiveBlockBytes() const override { return last_; }
  Settings LiveSettings() const override { return settings_; }

 private:
  Settings settings_;
  quint32 blockSize_;
  mutable std::mutex mutex_;
  std::deque<std::vector<uchar>> blocks_;
  std::function<std::vector<uchar>()> generate_;
  std::atomic<qint64> last_{0};
};

// What the waveform area would see of a live run.
class RecordingLiveView : public LiveCaptureView {
 public:
  void ResetLiveSummaries(int, int) override { ++resets; }
  void OnLiveRecordsStored(WfmDataStore*) override {
    if (onStored) onStored();
  }
  void OnLiveRecordsRemoved(qint64 count) override { removed += count; }
  void UpdateLiveCounts() override {
    ++updates;
    if (store) {
      WfmStoreReadLock locker(*store);
      const qint64 n = store->Count();
      if (n > maxCount) maxCount = n;
      lastCount = n;
    }
  }

  WfmDataStore* store = nullptr;
  std::function<void()> onStored;
  std::atomic<int> resets{0};
  std::atomic<int> updates{0};
  std::atomic<qint64> removed{0};
  std::atomic<qint64> maxCount{0};
  std::atomic<qint64> lastCount{0};
};

// A stand-in live decoder: its decode task reads the newest record of the
// store under one permit each time new data is announced, its report task
// only waits; both end when the abort flag rises.
class StandInLiveDecoder : public LiveDecoder {
 public:
  explicit StandInLiveDecoder(WfmDataStore* store) : store_(store) {}

  bool StartLiveDecode(int, QSemaphore* permits, QWaitCondition* newData, QMutex* mutex,
                       const std::atomic<int>* abort) override {
    permits_ = permits;
    newData_ = newData;
    mutex_ = mutex;
    abort_ = abort;
    return true;
  }
  bool RunDecodeProc(bool) override { return Loop(true); }
  bool RunReportProc() override { return Loop(false); }
  void TrimLiveResults(qint64) override { ++trims; }
  void UpdateLiveReport() override {}

  std::atomic<qint64> reads{0};
  std::atomic<int> trims{0};
  std::atomic<quint64> checksum{0};

 private:
  bool Loop(bool decode) {
    while (abort_->load() == 0) {
      {
        QMutexLocker locker(mutex_);
        if (abort_->load() != 0) break;
        newData_->wait(mutex_, 50);
      }
      if (!decode || abort_->load() != 0) continue;
      if (!permits_->tryAcquire(1, 50)) continue;
      zqplatform::SyncAcquired(permits_);
      const qint64 n = store_->Count();
      if (n > 0) {
        checksum += store_->TimeStampAt(n - 1) + *store_->SampleAt(n - 1);
        ++reads;
      }
      zqplatform::SyncReleasing(permits_);
      permits_->release(1);
    }
    return true;
  }

  WfmDataStore* store_;
  QSemaphore* permits_ = nullptr;
  QWaitCondition* newData_ = nullptr;
  QMutex* mutex_ = nullptr;
  const std::atomic<int>* abort_ = nullptr;
};
