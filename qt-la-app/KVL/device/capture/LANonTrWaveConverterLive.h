#pragma once

#include "device/capture/TrWaveConverterLive.h"

// Live converter of raw samples (no time-stamp storage): the device sends
// one sample per sample clock, in 16-byte records for 128 channels, 8-byte
// records for 64 channels and otherwise 32-bit words of 32 / channels
// samples (the first sample in the most significant bits). A sample's time
// is its position in the stream. Timing captures keep only changes, state
// captures every sample.
class LANonTrWaveConverterLive : public TrWaveConverterLive {
 public:
  LANonTrWaveConverterLive(int channels, qint64 sampleRate, bool highRate, bool stateMode,
                           WfmDataStore* store);

  void AppendData(const void* data, qint64 length) override;
  void FlushLastSample() override;

  int RecordSize() const { return recordSize_; }

 private:
  void FeedRecords(const uchar* data, qint64 length);
  void ConvertRecords(const uchar* data, qint64 count);
  void Convert128(const uchar* record);
  void Convert64(const uchar* record);
  void ConvertPacked(const uchar* word);
  // The last value again at the current time (keeps the time axis moving
  // through a quiet stretch).
  void EmitHeldSample();
  void LastSampleBytes(uchar* out) const;

  quint64 lastValue_ = 0;
  uchar lastRaw_[16] = {};
  int channels_;
  bool highRate_;
  bool stateMode_;
  int outputBytes_;
  int recordSize_;
};
