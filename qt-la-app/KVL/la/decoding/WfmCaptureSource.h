#pragma once

#include "decode/DecodeCaptureSource.h"

class WfmDataStore;

// A page's waveform store as the decoder host reads it. Around a decode the
// store's read lock is held, so that a live writer or a capture replacing
// the data waits for the decoder instead of moving the lists underneath it.
class WfmCaptureSource final : public DecodeCaptureSource {
 public:
  explicit WfmCaptureSource(const WfmDataStore* store) : store_(store) {}

  const WfmDataStore* store() const { return store_; }

  qint64 RecordCount() const override;
  quint64 TimeStampAt(qint64 index) const override;
  const uchar* SampleAt(qint64 index) const override;
  int BytesPerSample() const override;
  void BeginAccess() override;
  void EndAccess() override;

 private:
  const WfmDataStore* store_;
};
