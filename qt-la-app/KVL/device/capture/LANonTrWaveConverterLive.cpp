#include "device/capture/LANonTrWaveConverterLive.h"

#include <cstring>

namespace {

quint32 LoadLE32(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 LoadLE64(const uchar* p) { return quint64(LoadLE32(p)) | quint64(LoadLE32(p + 4)) << 32; }

void StoreLE64(uchar* p, quint64 v) {
  for (int k = 0; k < 8; ++k) p[k] = uchar(v >> (8 * k));
}

}  // namespace

LANonTrWaveConverterLive::LANonTrWaveConverterLive(int channels, qint64 sampleRate, bool highRate,
                                                   bool stateMode, WfmDataStore* store)
    : TrWaveConverterLive(store, 8 * ((qMax(1, channels) + 7) / 8)),
      channels_(qMax(1, channels)),
      highRate_(highRate),
      stateMode_(stateMode),
      outputBytes_((qMax(1, channels) + 7) / 8),
      recordSize_(channels == 128  ? 16
                  : channels == 64 ? 8
                                   : 4) {
  clockRate_ = sampleRate;
  psPerStep_ = sampleRate > 0 ? quint64(1e12 / double(sampleRate)) : 1;
  samplesPerClock_ = 1;
}

void LANonTrWaveConverterLive::AppendData(const void* data, qint64 length) {
  if (!data || length <= 0) return;
  const quint64 before = timePosition_;
  FeedRecords(static_cast<const uchar*>(data), length);
  if (PendingCount() == 0 && timePosition_ != before) EmitHeldSample();
}

void LANonTrWaveConverterLive::FeedRecords(const uchar* data, qint64 length) {
  const qint64 size = recordSize_;
  if (heldPartialCount_ > 0) {
    const qint64 missing = size - heldPartialCount_;
    if (length < missing) {
      std::memcpy(heldPartial_ + heldPartialCount_, data, size_t(length));
      heldPartialCount_ += quint32(length);
      return;
    }
    std::memcpy(heldPartial_ + heldPartialCount_, data, size_t(missing));
    heldPartialCount_ = 0;
    ConvertRecords(heldPartial_, 1);
    data += missing;
    length -= missing;
  }
  const qint64 whole = length / size;
  ConvertRecords(data, whole);
  const qint64 rest = length - whole * size;
  if (rest > 0) {
    std::memcpy(heldPartial_, data + whole * size, size_t(rest));
    heldPartialCount_ = quint32(rest);
  }
}

void LANonTrWaveConverterLive::ConvertRecords(const uchar* data, qint64 count) {
  for (qint64 i = 0; i < count; ++i, data += recordSize_) {
    if (channels_ == 128)
      Convert128(data);
    else if (channels_ == 64)
      Convert64(data);
    else
      ConvertPacked(data);
  }
}

void LANonTrWaveConverterLive::Convert128(const uchar* record) {
  if (first_ || stateMode_ || std::memcmp(record, lastRaw_, 16) != 0) {
    std::memcpy(lastRaw_, record, 16);
    uchar sample[16];
    LastSampleBytes(sample);
    AppendRecord(timePosition_, sample, 16);
    first_ = false;
  }
  timePosition_ += psPerStep_;
}

void LANonTrWaveConverterLive::Convert64(const uchar* record) {
  const quint64 v = LoadLE64(record);
  if (first_ || stateMode_ || v != lastValue_) {
    lastValue_ = v;
    uchar sample[8];
    LastSampleBytes(sample);
    AppendRecord(timePosition_, sample, 8);
    first_ = false;
  }
  timePosition_ += psPerStep_;
}

void LANonTrWaveConverterLive::ConvertPacked(const uchar* wordBytes) {
  const int b = channels_;
  const int k = b <= 32 ? 32 / b : 0;
  if (k == 0) return;
  const quint64 word = LoadLE32(wordBytes);
  const quint64 mask = b >= 32 ? 0xFFFFFFFFull : (quint64(1) << b) - 1;
  if (!stateMode_ && first_) {
    lastValue_ = ~quint64(0);
    first_ = false;
  }
  for (int i = 0; i < k; ++i) {
    const int shift = 32 - b - i * b;
    // At high rate the samples land four bits higher.
    const quint64 value = highRate_ ? ((word << 4) >> shift) & (mask << 4) : (word >> shift) & mask;
    const quint64 t = timePosition_ + quint64(i) * psPerStep_;
    if (stateMode_ || value != lastValue_) {
      lastValue_ = value;
      uchar sample[8];
      StoreLE64(sample, value);
      AppendRecord(t, sample, qMin(8, outputBytes_));
      first_ = false;
    }
  }
  timePosition_ += quint64(k) * psPerStep_;
}

void LANonTrWaveConverterLive::LastSampleBytes(uchar* out) const {
  if (channels_ == 128) {
    // The device sends the most significant word first.
    for (int w = 0; w < 4; ++w) std::memcpy(out + 4 * w, lastRaw_ + 4 * (3 - w), 4);
  } else if (channels_ == 64) {
    const quint64 v = lastValue_;
    const quint64 sample = highRate_ ? (v << 36) | (v >> 32) : (v << 32) | (v >> 32);
    StoreLE64(out, sample);
  } else {
    StoreLE64(out, lastValue_);
  }
}

void LANonTrWaveConverterLive::EmitHeldSample() {
  uchar sample[16];
  LastSampleBytes(sample);
  AppendRecord(timePosition_, sample, channels_ == 128 ? 16 : qMin(8, outputBytes_));
}

void LANonTrWaveConverterLive::FlushLastSample() {
  if (!appendedAny_ || lastAppendedTime_ == timePosition_) return;
  EmitHeldSample();
}
