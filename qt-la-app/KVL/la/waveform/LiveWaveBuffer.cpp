#include "la/waveform/LiveWaveBuffer.h"

#include "device/wfm/WfmDataStore.h"
#include "zqplatform/SyncAnnotations.h"

#include <cstring>
#include <vector>

bool LiveWaveBuffer::Snapshot::AllHigh(qint64 b, int c) const {
  if (b < 0 || b >= BlockCount() || c < 0 || c >= bytesPerSample * 8) return false;
  return (uchar(allHigh[int(b * bytesPerSample + (c >> 3))]) >> (c & 7)) & 1;
}

bool LiveWaveBuffer::Snapshot::AnyHigh(qint64 b, int c) const {
  if (b < 0 || b >= BlockCount() || c < 0 || c >= bytesPerSample * 8) return true;
  return (uchar(anyHigh[int(b * bytesPerSample + (c >> 3))]) >> (c & 7)) & 1;
}

bool LiveWaveBuffer::Snapshot::UniformBit(qint64 b, int c, int v) const {
  if (b < 0 || b >= BlockCount()) return false;
  return int(AllHigh(b, c)) == v && int(AnyHigh(b, c)) == v;
}

bool LiveWaveBuffer::Snapshot::UniformMasked(qint64 b, const uchar* mask, const uchar* value) const {
  if (b < 0 || b >= BlockCount()) return false;
  const char* any = anyHigh.constData() + b * bytesPerSample;
  const char* all = allHigh.constData() + b * bytesPerSample;
  for (int k = 0; k < bytesPerSample; ++k) {
    if (mask[k] == 0) continue;
    if ((uchar(any[k]) & mask[k]) != value[k] || (uchar(all[k]) & mask[k]) != value[k]) return false;
  }
  return true;
}

void LiveWaveBuffer::Reset() {
  Lock(true);
  ClearUnlocked();
  snapshot_ = Snapshot();
  snapshot_.channelCount = channelCount_;
  snapshot_.bytesPerSample = bytesPerSample_;
  Lock(false);
}

void LiveWaveBuffer::ClearUnlocked() {
  blockTimes_.Clear();
  anyHigh_.Clear();
  allHigh_.Clear();
  discardRemainder_ = 0;
  nextBlockStart_ = 0;
  firstBlockStart_ = 0;
  removedTotal_ = 0;
}

void LiveWaveBuffer::Lock(bool on) {
  // The live run and the paint hand the summaries over through this mutex.
  if (on) {
    mutex_.lock();
    zqplatform::SyncAcquired(&mutex_);
  } else {
    zqplatform::SyncReleasing(&mutex_);
    mutex_.unlock();
  }
}

void LiveWaveBuffer::SetSampleWidth(quint16 channelCount, quint16 bytesPerSample) {
  // Summaries of another record width would be read with the wrong stride.
  const bool widthChanged = bytesPerSample != bytesPerSample_;
  channelCount_ = channelCount;
  bytesPerSample_ = bytesPerSample;
  if (widthChanged) ClearUnlocked();
}

void LiveWaveBuffer::AppendBlock(qint64 time, const uchar* anyHigh, const uchar* allHigh) {
  blockTimes_.append(quint64(time));
  anyHigh_.appendN(anyHigh, bytesPerSample_);
  allHigh_.appendN(allHigh, bytesPerSample_);
}

void LiveWaveBuffer::Update(WfmDataStore* store) {
  if (!store || !store->timeStamps || !store->samples) return;
  const qint64 a = store->Count();
  if (a == 0 || store->recordBytes != bytesPerSample_) return;
  // The store counts its own removals; positions here count from the first
  // record ever stored, so both agree on which records are summarised.
  const qint64 b = removedTotal_;
  if (b + a - nextBlockStart_ <= kBlockSamples) return;
  const qint64 start = nextBlockStart_ - b;
  if (start < 0) return;
  // Whole blocks whose following record exists.
  const qint64 blocks = (a - 1 - start) / kBlockSamples;
  const int width = bytesPerSample_;
  std::vector<uchar> any(static_cast<size_t>(width)), all(static_cast<size_t>(width));
  for (qint64 blk = 0; blk < blocks; ++blk) {
    const qint64 first = start + blk * kBlockSamples;
    std::fill(any.begin(), any.end(), uchar(0));
    std::fill(all.begin(), all.end(), uchar(0xFF));
    for (qint64 i = first; i < first + kBlockSamples; ++i) {
      const uchar* s = store->samples->at(i * width);
      for (int k = 0; k < width; ++k) {
        any[size_t(k)] |= s[k];
        all[size_t(k)] &= s[k];
      }
    }
    AppendBlock(qint64(store->TimeStampAt(first)), any.data(), all.data());
    nextBlockStart_ += kBlockSamples;
  }
}

void LiveWaveBuffer::Rebuild(WfmDataStore* store) {
  Reset();
  if (!store) return;
  QMutexLocker locker(&mutex_);
  SetSampleWidth(store->channelBits, store->recordBytes);
  Update(store);
}

void LiveWaveBuffer::DiscardSamples(qint64 n) {
  if (n <= 0) return;
  removedTotal_ += n;
  discardRemainder_ += n;
  // A block is dropped once every one of its records is gone.
  while (blockTimes_.count() > 0 && firstBlockStart_ + kBlockSamples <= removedTotal_) {
    blockTimes_.RemoveFirst(1);
    anyHigh_.RemoveFirst(bytesPerSample_);
    allHigh_.RemoveFirst(bytesPerSample_);
    firstBlockStart_ += kBlockSamples;
    discardRemainder_ -= kBlockSamples;
  }
  if (blockTimes_.count() == 0) {
    discardRemainder_ = 0;
    if (nextBlockStart_ < removedTotal_) nextBlockStart_ = removedTotal_;
    firstBlockStart_ = nextBlockStart_;
  }
}

bool LiveWaveBuffer::TakeSnapshot() {
  if (!mutex_.tryLock()) return false;
  zqplatform::SyncAcquired(&mutex_);
  const qint64 n = blockTimes_.count();
  snapshot_.channelCount = channelCount_;
  snapshot_.bytesPerSample = bytesPerSample_;
  snapshot_.baseIndex = firstBlockStart_ - removedTotal_;
  snapshot_.blockTimes.resize(int(n));
  snapshot_.anyHigh.resize(int(n * bytesPerSample_));
  snapshot_.allHigh.resize(int(n * bytesPerSample_));
  for (qint64 i = 0; i < n; ++i) snapshot_.blockTimes[int(i)] = qint64(*blockTimes_.at(i));
  for (qint64 i = 0; i < n * bytesPerSample_; ++i) {
    snapshot_.anyHigh[int(i)] = char(*anyHigh_.at(i));
    snapshot_.allHigh[int(i)] = char(*allHigh_.at(i));
  }
  snapshot_.ready = true;
  zqplatform::SyncReleasing(&mutex_);
  mutex_.unlock();
  return true;
}
