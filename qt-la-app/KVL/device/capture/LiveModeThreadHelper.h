#pragma once

#include "device/capture/LiveCaptureSource.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QWaitCondition>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LiveBlockRing;
class LiveCaptureView;
class LiveDecoder;
class TrWaveConverterLive;
class WfmDataStore;

// Offset of the first firmware-information marker (eight little-endian
// words 0x96946217) at a 4-byte step in data, or -1.
qint64 FindFwInfoMarker(const void* data, qint64 length);

// One live run of a logic-analyzer page: a reader task reads the device
// stream block by block into a ring, a converter task splits the 1024-byte
// firmware-information records out of the stream (one after every 20 MiB of
// samples; it resynchronises on their marker when the stream is out of
// step), converts the samples into the page's store, keeps the store within
// the page's memory depth and wakes the live decoders, which run two tasks
// each. Every task has a thread of its own: the decoder tasks wait for
// data that only the reader and the converter bring, so none may wait for
// a free thread.
//
// A counting semaphore of kPermits is the gate over the store, the view's
// summaries and the decoders' results: a decoder holds one permit while it
// reads, the converter takes all of them to append, trim and notify.
//
// Start, Stop, the queries and the destructor run on the GUI thread.
class LiveModeThreadHelper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRingBlocks = 100;
  static constexpr int kPermits = 1000;
  static constexpr qint64 kFwInfoSpacing = 0x1400000;
  static constexpr int kFwInfoBytes = 1024;
  static constexpr int kMarkerBytes = 32;
  static constexpr quint32 kMarkerWord = 0x96946217;
  static constexpr qint64 kIdleMs = 500;
  static constexpr int kHardStopPolls = 10001;

  explicit LiveModeThreadHelper(QObject* parent = nullptr);
  ~LiveModeThreadHelper() override;

  // Starts a live run into store. False (nothing started) when the
  // source's settings cannot be converted; LastError says why.
  bool Start(WfmDataStore* store, LiveCaptureView* view, LiveCaptureSource* source,
             const QList<LiveDecoder*>& decoders);
  // The first call drains (the blocks read are converted, the last sample is
  // repeated at the current time, then the run ends); a later call stops at
  // once and waits for the tasks.
  void Stop();

  bool IsLiveFinished() const;
  bool IsDeviceFinished() const;
  double GetBufferUsage() const;
  QString LastError() const { return lastError_; }
  // Where the converters' once-only log lines go (the program log by default).
  void SetLogSink(std::function<void(const QByteArray&)> sink) { logSink_ = std::move(sink); }

  // How far the newest stored record is behind the wall clock (ms).
  qint64 Lag() const { return lag_.load(); }
  // The last firmware-information record taken from the stream.
  std::array<uchar, kFwInfoBytes> FirmwareInfo() const;
  bool IsRunning() const { return activeTasks_.load() > 0; }
  // Threads of the run: one per task.
  int PoolThreads() const { return int(threads_.size()); }
  // Waits until every task of the run has returned (after the finished
  // signal this is at once).
  void JoinTasks();
  QSemaphore& Permits() { return permits_; }
  QMutex& NewDataMutex() { return mutex_; }
  QWaitCondition& NewData() { return newData_; }
  const std::atomic<int>& StopFlag() const { return stop_; }

 signals:
  void sig_ThFwCvtFinished();
  // Declared for listeners of the old engine; never emitted.
  void sig_FwCvtProgress(qint64 i64WfmSize);

 private:
  void ReadLoop();
  void ConvertLoop();
  void RunDecoderTask(int index, bool report);
  void FlushConverter(TrWaveConverterLive* converter);
  bool AcquireAllPermits();
  void ReleaseAllPermits(bool wake);
  qint64 GetDelWfmCount(const TrWaveConverterLive* converter) const;
  void SplitBlock(TrWaveConverterLive* converter, const uchar* p, qint64 n);
  void KeepFwInfo();
  // Removes the oldest records beyond the memory depth (all permits held).
  void TrimToMemoryDepth(qint64 deleteCount);
  void RunTask(std::atomic<int>* counter, std::function<void()> body);

  std::atomic<bool> readerIdle_{false};
  std::atomic<bool> converterIdle_{false};
  std::unique_ptr<LiveBlockRing> ring_;
  std::vector<std::thread> threads_;
  std::atomic<int> drain_{0};
  std::atomic<int> stop_{0};
  QSemaphore permits_{kPermits};
  bool holdingPermits_ = false;
  QMutex mutex_;
  QWaitCondition newData_;
  std::atomic<int> activeTasks_{0};
  std::atomic<int> readerTasks_{0};
  std::atomic<int> converterTasks_{0};
  std::atomic<int> decoderTasks_{0};

  WfmDataStore* store_ = nullptr;
  LiveCaptureView* view_ = nullptr;
  LiveCaptureSource* source_ = nullptr;
  LiveCaptureSource::Settings settings_;
  quint32 blockSize_ = 0;
  QList<LiveDecoder*> decoders_;

  mutable std::mutex infoMutex_;
  std::array<uchar, kFwInfoBytes> fwInfo_{};
  std::array<uchar, kFwInfoBytes> assembly_{};
  qint64 cycleBytes_ = 0;
  int resync_ = 0;
  // While searching for a marker: the tail of the last block, where a
  // marker cut by the block end would begin.
  std::vector<uchar> carry_;
  const qint64 counterRange_ = 0x10000;
  std::atomic<qint64> startTime_{0};
  std::atomic<qint64> lag_{0};
  qint64 recordStride_ = 16;
  QString lastError_;
  std::function<void(const QByteArray&)> logSink_;
};
