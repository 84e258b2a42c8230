#include "device/wfm/WfmDataStore.h"

#include "core/lists/zQListRAM.h"

#include "zqplatform/SyncAnnotations.h"

#include <QWriteLocker>

#include <atomic>
#include <cstring>

quint64 WfmDataStore::NextSerial() {
  static std::atomic<quint64> next{1};
  return next++;
}

void WfmDataStore::Create() {
  timeStamps = std::make_unique<zQListRAM<quint64>>();
  samples = std::make_unique<zQListRAM<uchar>>();
  // New lists hold nothing older: a refill may start before the old last time.
  lastTimeStamp = kNoTimeStamp;
}

quint64 WfmDataStore::AppendSample(quint64 timeStamp, const uchar* bytes, int n) {
  if (lastTimeStamp != kNoTimeStamp && lastTimeStamp >= timeStamp) return lastTimeStamp;
  if (n > recordBytes) n = recordBytes;
  timeStamps->append(timeStamp);
  samples->appendN(bytes, n);
  for (int k = n; k < recordBytes; ++k) samples->append(uchar(0));
  lastTimeStamp = timeStamp;
  return timeStamp;
}

int WfmDataStore::ReadSample(qint64 i, uchar* dest) const {
  if (!timeStamps || i < 0 || i >= Count() || !dest) return -1;
  // A record never straddles a block of the sample list (its width divides
  // the block), so its first byte's pointer covers it whole.
  std::memcpy(dest, samples->at(i * recordBytes), recordBytes);
  return 0;
}

int WfmDataStore::ReadBit(qint64 i, int c) const {
  if (!timeStamps || i < 0 || i >= Count() || c < 0 || c >= channelBits) return 0;
  return (*samples->at(i * recordBytes + (c >> 3)) >> (c & 7)) & 1;
}

bool WfmDataStore::IsValid() {
  if (!timeStamps || !samples) return false;
  for (int n : {1, 2, 4}) {
    const bool a = timeStamps->Map(n);
    const bool b = samples->Map(n);
    if (a && b) return true;
  }
  return false;
}

void WfmDataStore::Clear() {
  QWriteLocker locker(&lock);
  zqplatform::SyncAcquired(&lock);
  struct Release {
    const void* lock;
    ~Release() { zqplatform::SyncReleasing(lock); }
  } release{&lock};
  if (timeStamps) timeStamps->Clear();
  if (samples) samples->Clear();
  lastTimeStamp = kNoTimeStamp;
}

quint64 WfmDataStore::RemoveItemFromHead(qint64 count, const quint64* replacementTimeStamp) {
  QWriteLocker locker(&lock);
  // A live run removes while the page reads: the checker is told of the lock.
  zqplatform::SyncAcquired(&lock);
  struct Release {
    const void* lock;
    ~Release() { zqplatform::SyncReleasing(lock); }
  } release{&lock};
  if (!timeStamps) return kNoTimeStamp;
  if (count <= 0) return timeStamps->count() > 0 ? *timeStamps->at(0) : kNoTimeStamp;
  if (count >= timeStamps->count()) {
    timeStamps->Clear();
    samples->Clear();
    lastTimeStamp = kNoTimeStamp;
    return kNoTimeStamp;
  }
  // The lists drop at most an int's worth of elements per call.
  for (qint64 left = count; left > 0;) {
    const int n = int(qMin<qint64>(left, 0x7FFFFFFF / 16));
    timeStamps->RemoveFirst(n);
    samples->RemoveFirst(n * recordBytes);
    left -= n;
  }
  if (replacementTimeStamp && (timeStamps->count() < 2 || *replacementTimeStamp < *timeStamps->at(1))) {
    *timeStamps->at(0) = *replacementTimeStamp;
  }
  return *timeStamps->at(0);
}

int WfmDataStore::RoundedSampleBits(int bits) {
  int w = 8;
  while (w < bits && w < 32768 * 8) w *= 2;
  return w;
}

void WfmDataStore::SetSampleBits(int bits) {
  const int w = RoundedSampleBits(bits);
  channelBits = quint16(w > 0xFFFF ? 0xFFFF : w);
  recordBytes = quint16(w / 8);
}

void SetChannelMaskBit(quint64* mask, int channel, int on) {
  if (!mask || channel < 0 || channel > 127) return;
  quint64& word = mask[channel / 64];
  word &= ~(quint64(1) << (channel % 64));
  word |= quint64(on & 1) << (channel % 64);
}
