#include "device/capture/TrWaveConverterLive.h"

#include "core/logging/ZqLogger.h"
#include "device/capture/LiveCaptureView.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"

#include <algorithm>
#include <cstring>

TrWaveConverterLive::TrWaveConverterLive(WfmDataStore* store, int bits) {
  if (store) {
    WfmStoreWriteLock locker(*store);
    if (!store->timeStamps || !store->samples) store->Create();
    store->timeStamps->Clear();
    store->samples->Clear();
    store->lastTimeStamp = WfmDataStore::kNoTimeStamp;
    store->SetSampleBits(qMax(1, bits));
    storeRecordBytes_ = store->recordBytes;
  } else {
    storeRecordBytes_ = WfmDataStore::RoundedSampleBits(qMax(1, bits)) / 8;
  }
  // Reserved, not touched: the pages are committed only as records arrive.
  pendingTimes_.reserve(size_t(kInitialPendingRecords));
  pendingSamples_.reserve(size_t(kInitialPendingRecords) * size_t(storeRecordBytes_));
}

void TrWaveConverterLive::AppendRecord(quint64 timeStamp, const uchar* sample, int n) {
  pendingTimes_.push_back(timeStamp);
  n = qBound(0, n, storeRecordBytes_);
  pendingSamples_.insert(pendingSamples_.end(), sample, sample + n);
  pendingSamples_.insert(pendingSamples_.end(), size_t(storeRecordBytes_ - n), uchar(0));
  appendedAny_ = true;
  lastAppendedTime_ = timeStamp;
}

int TrWaveConverterLive::AppendBufferToWfmList(WfmDataStore* store, LiveCaptureView* view) {
  if (!store) return 0;
  const size_t count = pendingTimes_.size();
  if (count > 0) {
    WfmStoreWriteLock locker(*store);
    if (!store->timeStamps || !store->samples) store->Create();
    // The lists take at most an int's worth of elements per call.
    constexpr size_t kSlice = 1u << 24;
    const size_t bytes = size_t(storeRecordBytes_);
    for (size_t at = 0; at < count; at += kSlice) {
      const size_t n = std::min(kSlice, count - at);
      store->timeStamps->appendN(pendingTimes_.data() + at, int(n));
      store->samples->appendN(pendingSamples_.data() + at * bytes, int(n * bytes));
    }
    store->lastTimeStamp = pendingTimes_.back();
  }
  if (view) view->OnLiveRecordsStored(store);
  pendingTimes_.clear();
  pendingSamples_.clear();
  return 0;
}

void TrWaveConverterLive::DropPartialRecord() {
  if (heldPartialCount_ == 0) return;
  const QByteArray text = QByteArray("TrWaveConverterLive: ") + QByteArray::number(heldPartialCount_) +
                          " byte(s) of a record before a fw info dropped, the Live stream was out of step";
  heldPartialCount_ = 0;
  if (outOfStepLogged_) return;
  outOfStepLogged_ = true;
  Log(text);
}

void TrWaveConverterLive::Log(const QByteArray& text) {
  if (log_)
    log_(text);
  else
    ZqLogger::info(text);
}
