#include "device/capture/LiveModeThreadHelper.h"

#include "core/DeviceModelCodes.h"
#include "core/TriggerClockRate.h"
#include "device/capture/LANonTrWaveConverterLive.h"
#include "device/capture/LiveBlockRing.h"
#include "device/capture/LiveCaptureView.h"
#include "device/capture/LiveDecoder.h"
#include "device/capture/XRNTrWaveConverterLive.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"
#include "zqplatform/SyncAnnotations.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QThread>

#include <cstring>

namespace {

quint32 LoadLE32(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

const std::array<uchar, LiveModeThreadHelper::kMarkerBytes>& Marker() {
  static const std::array<uchar, LiveModeThreadHelper::kMarkerBytes> marker = [] {
    std::array<uchar, LiveModeThreadHelper::kMarkerBytes> m{};
    for (int i = 0; i < LiveModeThreadHelper::kMarkerBytes; ++i)
      m[size_t(i)] = uchar(LiveModeThreadHelper::kMarkerWord >> (8 * (i % 4)));
    return m;
  }();
  return marker;
}

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

qint64 FindFwInfoMarker(const void* data, qint64 length) {
  const uchar* p = static_cast<const uchar*>(data);
  if (!p) return -1;
  for (qint64 at = 0; at + 4 <= length; at += 4) {
    if (LoadLE32(p + at) != LiveModeThreadHelper::kMarkerWord) continue;
    if (at + LiveModeThreadHelper::kMarkerBytes > length) continue;
    if (std::memcmp(p + at, Marker().data(), LiveModeThreadHelper::kMarkerBytes) == 0) return at;
  }
  return -1;
}

LiveModeThreadHelper::LiveModeThreadHelper(QObject* parent) : QObject(parent) { startTime_ = NowMs(); }

LiveModeThreadHelper::~LiveModeThreadHelper() {
  drain_ = 1;
  Stop();
  // The tasks read this object: none may outlive it.
  JoinTasks();
}

void LiveModeThreadHelper::JoinTasks() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void LiveModeThreadHelper::RunTask(std::atomic<int>* counter, std::function<void()> body) {
  ++*counter;
  ++activeTasks_;
  threads_.emplace_back([this, counter, body = std::move(body)] {
    body();
    --*counter;
    --activeTasks_;
  });
}

bool LiveModeThreadHelper::Start(WfmDataStore* store, LiveCaptureView* view, LiveCaptureSource* source,
                                 const QList<LiveDecoder*>& decoders) {
  drain_ = 1;
  Stop();
  JoinTasks();
  lastError_.clear();
  if (!store || !source) {
    lastError_ = "no store or no device stream";
    return false;
  }
  settings_ = source->LiveSettings();
  if (settings_.timeStampMode) {
    const quint64 clock = TriggerClockRate(settings_.sampleRate);
    const int perClock = clock ? int(settings_.sampleRate / clock) : 1;
    lastError_ = XRNTrWaveConverterLive::CheckSettings(perClock, settings_.channels);
    if (!lastError_.isEmpty()) return false;
  }
  readerIdle_ = false;
  converterIdle_ = false;
  drain_ = 0;
  stop_ = 0;
  store_ = store;
  view_ = view;
  source_ = source;
  decoders_ = decoders;
  {
    std::lock_guard<std::mutex> locker(infoMutex_);
    fwInfo_.fill(0);
  }
  cycleBytes_ = 0;
  resync_ = 0;
  carry_.clear();
  blockSize_ = qMax<quint32>(1024, source->GetLiveBlockSize());
  ring_ = std::make_unique<LiveBlockRing>(kRingBlocks, int(blockSize_));
  threads_.reserve(size_t(2 + 2 * decoders_.size()));
  for (int i = 0; i < decoders_.size(); ++i)
    decoders_[i]->StartLiveDecode(i, &permits_, &newData_, &mutex_, &stop_);
  for (int i = 0; i < decoders_.size(); ++i) {
    RunTask(&decoderTasks_, [this, i] { RunDecoderTask(i, false); });
    RunTask(&decoderTasks_, [this, i] { RunDecoderTask(i, true); });
  }
  RunTask(&readerTasks_, [this] { ReadLoop(); });
  RunTask(&converterTasks_, [this] { ConvertLoop(); });
  return true;
}

void LiveModeThreadHelper::Stop() {
  if (drain_.load() == 0) {
    drain_ = 1;
    return;
  }
  stop_ = 1;
  {
    QMutexLocker locker(&mutex_);
    newData_.wakeAll();
  }
  for (int i = 0; i < kHardStopPolls; ++i) {
    if (activeTasks_.load() == 0) return;
    QThread::msleep(1);
  }
}

bool LiveModeThreadHelper::IsDeviceFinished() const {
  std::lock_guard<std::mutex> locker(infoMutex_);
  return (LoadLE32(fwInfo_.data() + 48) & 1u) != 0;
}

bool LiveModeThreadHelper::IsLiveFinished() const {
  if (!IsDeviceFinished()) return false;
  if (ring_ && ring_->HasNewItem()) return false;
  return readerIdle_.load() && converterIdle_.load();
}

double LiveModeThreadHelper::GetBufferUsage() const {
  if (readerIdle_.load() && converterIdle_.load()) return 0;
  quint32 word;
  {
    std::lock_guard<std::mutex> locker(infoMutex_);
    word = LoadLE32(fwInfo_.data() + 44);
  }
  qint64 d = qint64(word & 0xFFFF) - qint64(word >> 16);
  while (d < 0) d += counterRange_;
  return double(d) / 65536.0;
}

std::array<uchar, LiveModeThreadHelper::kFwInfoBytes> LiveModeThreadHelper::FirmwareInfo() const {
  std::lock_guard<std::mutex> locker(infoMutex_);
  return fwInfo_;
}

void LiveModeThreadHelper::RunDecoderTask(int index, bool report) {
  LiveDecoder* decoder = decoders_.value(index);
  if (!decoder) return;
  if (report)
    decoder->RunReportProc();
  else
    decoder->RunDecodeProc(false);
}

void LiveModeThreadHelper::ReadLoop() {
  readerIdle_ = false;
  qint64 lastData = 0;
  // A drain converts what was read: a device that keeps sending would
  // otherwise keep the ring from ever running empty.
  while (stop_.load() == 0 && drain_.load() == 0) {
    uchar* block = ring_->GetWriteBuffer();
    const bool got = source_->ReadLiveBlock(block);
    const qint64 now = NowMs();
    if (got) {
      readerIdle_ = false;
      const qint64 n = qBound<qint64>(0, source_->GetLiveBlockBytes(), blockSize_);
      while (!ring_->Push(int(n))) {
        if (stop_.load() != 0) return;
        QThread::msleep(1);
      }
      lastData = now;
    } else {
      QThread::msleep(1);
      if (now - lastData > kIdleMs) readerIdle_ = true;
    }
  }
  readerIdle_ = true;
}

bool LiveModeThreadHelper::AcquireAllPermits() {
  while (!permits_.tryAcquire(kPermits, 100)) {
    if (stop_.load() != 0) return false;
  }
  // The decoders' reads under their permits end before this.
  zqplatform::SyncAcquired(&permits_);
  holdingPermits_ = true;
  return true;
}

void LiveModeThreadHelper::ReleaseAllPermits(bool wake) {
  QMutexLocker locker(&mutex_);
  if (holdingPermits_) {
    zqplatform::SyncReleasing(&permits_);
    permits_.release(kPermits);
  }
  holdingPermits_ = false;
  if (wake) newData_.wakeAll();
}

qint64 LiveModeThreadHelper::GetDelWfmCount(const TrWaveConverterLive* converter) const {
  qint64 count;
  {
    WfmStoreReadLock locker(*store_);
    count = store_->Count();
  }
  // The records about to be appended count too, so the store never holds
  // more than the memory depth once the batch is in.
  count += converter->PendingCount();
  const qint64 total = count * recordStride_;
  const qint64 limit = settings_.memoryBytes;
  if (limit <= 0 || total <= limit) return 0;
  return (total - limit + recordStride_ - 1) / recordStride_;
}

void LiveModeThreadHelper::TrimToMemoryDepth(qint64 deleteCount) {
  if (deleteCount <= 0) return;
  const quint64 first = store_->RemoveItemFromHead(deleteCount);
  if (view_) view_->OnLiveRecordsRemoved(deleteCount);
  const QList<LiveDecoder*> decoders = decoders_;
  for (LiveDecoder* d : decoders) d->TrimLiveResults(qint64(first));
}

void LiveModeThreadHelper::KeepFwInfo() {
  std::lock_guard<std::mutex> locker(infoMutex_);
  fwInfo_ = assembly_;
}

void LiveModeThreadHelper::SplitBlock(TrWaveConverterLive* converter, const uchar* p, qint64 n) {
  const qint64 D = kFwInfoSpacing;
  const qint64 R = kFwInfoBytes;
  while (n > 0) {
    if (resync_ == 0) {
      if (cycleBytes_ < D) {
        const qint64 k = qMin(n, D - cycleBytes_);
        converter->AppendData(p, k);
        p += k;
        n -= k;
        cycleBytes_ += k;
        continue;
      }
      const qint64 off = cycleBytes_ - D;
      const qint64 k = qMin(n, D + R - cycleBytes_);
      if (off < kMarkerBytes) {
        const qint64 m = qMin(n, kMarkerBytes - off);
        if (std::memcmp(p, Marker().data() + off, size_t(m)) != 0) {
          resync_ = 0x400;
          continue;
        }
      }
      if (off == 0) converter->DropPartialRecord();
      std::memcpy(assembly_.data() + off, p, size_t(k));
      p += k;
      n -= k;
      cycleBytes_ += k;
      if (cycleBytes_ == D + R) {
        KeepFwInfo();
        cycleBytes_ = 0;
      }
    } else if (resync_ == 0x400) {
      if (!carry_.empty()) {
        // A marker may begin in the held tail: search it with this block.
        std::vector<uchar> joined(carry_);
        joined.insert(joined.end(), p, p + n);
        carry_.clear();
        SplitBlock(converter, joined.data(), qint64(joined.size()));
        return;
      }
      const qint64 r = FindFwInfoMarker(p, n);
      if (r < 0) {
        const qint64 keep = n > kMarkerBytes - 1 ? ((n - (kMarkerBytes - 1) + 3) & ~qint64(3)) : 0;
        converter->AppendData(p, keep);
        carry_.assign(p + keep, p + n);
        return;
      }
      if (r > 0) {
        converter->AppendData(p, r);
        p += r;
        n -= r;
      }
      converter->DropPartialRecord();
      const qint64 k = qMin<qint64>(n, R);
      std::memcpy(assembly_.data(), p, size_t(k));
      p += k;
      n -= k;
      resync_ = int(R - k);
      if (resync_ == 0) {
        KeepFwInfo();
        cycleBytes_ = 0;
      }
    } else {
      const qint64 k = qMin<qint64>(n, resync_);
      std::memcpy(assembly_.data() + (R - resync_), p, size_t(k));
      p += k;
      n -= k;
      resync_ -= int(k);
      if (resync_ == 0) {
        KeepFwInfo();
        cycleBytes_ = 0;
      }
    }
  }
}

void LiveModeThreadHelper::FlushConverter(TrWaveConverterLive* converter) {
  // Bytes held back in a marker search were samples after all.
  if (!carry_.empty()) {
    converter->AppendData(carry_.data(), qint64(carry_.size()));
    carry_.clear();
  }
  converter->FlushLastSample();
  const qint64 deleteCount = GetDelWfmCount(converter);
  if (stop_.load() != 0 || !AcquireAllPermits()) return;
  converter->AppendBufferToWfmList(store_, view_);
  TrimToMemoryDepth(deleteCount);
  qint64 n2;
  {
    WfmStoreReadLock locker(*store_);
    n2 = store_->Count();
  }
  ReleaseAllPermits(n2 > 0);
  if (stop_.load() != 0 || !AcquireAllPermits()) return;
  if (view_) view_->UpdateLiveCounts();
}

void LiveModeThreadHelper::ConvertLoop() {
  startTime_ = NowMs();
  lag_ = 0;
  qint64 lastLagUpdate = -1;
  const quint64 rate = settings_.sampleRate;
  std::unique_ptr<TrWaveConverterLive> converter;
  if (settings_.timeStampMode) {
    const quint64 clock = TriggerClockRate(rate);
    const int perClock = clock ? int(rate / clock) : 1;
    converter = std::make_unique<XRNTrWaveConverterLive>(
        perClock, settings_.channels, 0, 0, rate, settings_.highRate, settings_.regularPacking,
        settings_.timeStampWidth, settings_.stateMode, store_);
  } else {
    converter = std::make_unique<LANonTrWaveConverterLive>(settings_.channels, qint64(rate),
                                                           settings_.highRate, settings_.stateMode, store_);
  }
  if (logSink_) converter->SetLogSink(logSink_);
  recordStride_ = qint64(store_->recordBytes) + 8;
  if (view_) view_->ResetLiveSummaries(store_->channelBits, store_->recordBytes);

  while (stop_.load() == 0) {
    if (!ring_->HasNewItem()) {
      converterIdle_ = true;
      if (drain_.load() != 0) {
        FlushConverter(converter.get());
        stop_ = 1;
        break;
      }
      QThread::msleep(1);
      continue;
    }
    converterIdle_ = false;
    const uchar* block = ring_->GetReadBuffer();
    const qint64 n = ring_->GetReadSize();
    if (resync_ != 0 || cycleBytes_ + n > kFwInfoSpacing) {
      SplitBlock(converter.get(), block, n);
    } else {
      converter->AppendData(block, n);
      cycleBytes_ += n;
    }
    ring_->Pop();
    const qint64 deleteCount = GetDelWfmCount(converter.get());
    if (stop_.load() != 0 || !AcquireAllPermits()) break;
    const qint64 now = NowMs();
    if (now - lastLagUpdate > 33) {
      lastLagUpdate = now;
      WfmStoreReadLock locker(*store_);
      if (store_->Count() > 0)
        lag_ = qint64(double(now) - double(store_->lastTimeStamp) / 1e9 - double(startTime_.load()));
      else {
        startTime_ = now;
        lag_ = 0;
      }
    }
    converter->AppendBufferToWfmList(store_, view_);
    TrimToMemoryDepth(deleteCount);
    qint64 n2;
    {
      WfmStoreReadLock locker(*store_);
      n2 = store_->Count();
    }
    for (LiveDecoder* d : decoders_) d->UpdateLiveReport();
    if (view_) view_->UpdateLiveCounts();
    ReleaseAllPermits(n2 > 0);
  }
  stop_ = 1;
  ReleaseAllPermits(true);
  // The page stops the device once it hears of the end: no read may still
  // be under way then.
  while (decoderTasks_.load() > 0 || readerTasks_.load() > 0) {
    {
      QMutexLocker locker(&mutex_);
      newData_.wakeAll();
    }
    QThread::msleep(1);
  }
  converter.reset();
  emit sig_ThFwCvtFinished();
}
