#include "la/decoding/WfmCaptureSource.h"

#include "device/wfm/WfmDataStore.h"

qint64 WfmCaptureSource::RecordCount() const {
  return store_ && store_->timeStamps && store_->samples ? store_->Count() : 0;
}

quint64 WfmCaptureSource::TimeStampAt(qint64 index) const { return store_->TimeStampAt(index); }

const uchar* WfmCaptureSource::SampleAt(qint64 index) const { return store_->SampleAt(index); }

int WfmCaptureSource::BytesPerSample() const { return store_ ? store_->recordBytes : 0; }

void WfmCaptureSource::BeginAccess() {
  if (store_) store_->lock.lockForRead();
}

void WfmCaptureSource::EndAccess() {
  if (store_) store_->lock.unlock();
}
