#include "device/records/XRNTrWaveConverter_PA.h"

#include "core/pagefile/zQDataStream.h"
#include "core/TriggerClockRate.h"
#include "device/wfm/WfmDataStore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr quint64 kPsPerSecond = 1000000000000ull;

quint64 LowMask(int bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

inline quint32 LoadLE32(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Little-endian 64-bit word at base + offset; bytes at or past limit read
// as zero, so that a piece near the end of a record never reads past it.
inline quint64 LoadLE64Bounded(const uchar* base, int offset, int limit) {
  quint64 v = 0;
  for (int k = 7; k >= 0; --k) {
    const int at = offset + k;
    v = (v << 8) | (at >= 0 && at < limit ? base[at] : 0u);
  }
  return v;
}

void AppendValue(WfmDataStore& store, quint64 time, quint64 value) {
  uchar bytes[8];
  for (int k = 0; k < 8; ++k) bytes[k] = uchar(value >> (8 * k));
  store.AppendSample(time, bytes, std::min<int>(store.recordBytes, 8));
}

}  // namespace

XRNTrWaveConverter_PA::XRNTrWaveConverter_PA() = default;

XRNTrWaveConverter_PA::~XRNTrWaveConverter_PA() {
  FreeRecordBuffer();
  layout_.Reset();
}

bool XRNTrWaveConverter_PA::SetRecordLayout(int slices, int recordBits, int extWords, quint8 extraWords,
                                            zQDataStream* output, bool shiftFlag, bool forceTables,
                                            int firstWordSkip) {
  if (slices <= 0 || slices > TrWaveBufferSet::kMaxSlices || recordBits <= 0 || recordBits % 64 != 0) {
    layout_.Reset();
    return false;
  }
  extWords = std::max(0, std::min(extWords, 2));
  const int sliceBits = (recordBits - 32 * (extraWords + extWords) - 32) / slices;
  if (sliceBits < 1 || sliceBits > 64 || firstWordSkip < 0 || firstWordSkip > 31) {
    layout_.Reset();
    return false;
  }
  slicesPerRecord_ = slices;
  wideValue_ = extWords == 2;
  dataOffset_ = extWords == 0 ? 4 : (extWords == 2 ? 12 : 8);
  output_ = output;
  roundedSliceBits_ = (sliceBits + 7) / 8 * 8;
  layout_.Reset();
  layout_.recordBytes = recordBits / 8;
  assembly_.assign(size_t(layout_.recordBytes), 0);
  assembled_ = 0;
  extraBits_ = roundedSliceBits_ == 64 ? 0 : 8;
  payloadBytes_ = (recordBits - 32 * (extWords + 1)) / 8;

  if (output || forceTables) {
    layout_.sliceCount = slices;
    int word = 0;
    int bitsLeft = 32 - firstWordSkip;
    const int firstOffset = firstWordSkip ? 4 : 0;
    const int skip = (extraWords * 32) / slices;
    for (int s = 0; s < slices; ++s) {
      std::vector<ExtractEntry>& table = layout_.slices[size_t(s)];
      int offset = firstOffset + 4 * word;
      int remaining = sliceBits;
      while (remaining > 0) {
        int take = std::min(remaining, bitsLeft);
        int rest = remaining - take;
        ExtractEntry e{offset, bitsLeft - take + skip, rest, LowMask(take)};
        if ((shiftFlag && slices == 8) || rest >= 32) {
          e.destinationBit = rest + 4;
        } else if (remaining > 32) {
          take = remaining - 32;
          rest = 32;
          e = ExtractEntry{offset, bitsLeft - take + skip, 36, LowMask(take)};
        }
        table.push_back(e);
        remaining = rest;
        bitsLeft -= take;
        if (bitsLeft < 1) {
          ++word;
          bitsLeft = 32 - skip;
          offset += 4;
        }
      }
    }
  }
  firstInput_ = true;
  return true;
}

void XRNTrWaveConverter_PA::SetFixedLayout40x4(zQDataStream* output, bool forceTables) {
  slicesPerRecord_ = 40;
  layout_.Reset();
  layout_.recordBytes = kFixedRecordBytes;
  assembly_.assign(kFixedRecordBytes, 0);
  assembled_ = 0;
  payloadBytes_ = 20;
  dataOffset_ = 12;
  roundedSliceBits_ = 8;
  extraBits_ = 8;
  wideValue_ = false;
  output_ = output;
  if (output || forceTables) {
    layout_.sliceCount = 40;
    for (int i = 0; i < 40; ++i) {
      layout_.slices[size_t(i)].push_back(ExtractEntry{12 + 4 * (i / 8), 28 - 4 * (i % 8), 0, 0xF});
    }
  }
  firstInput_ = true;
}

void XRNTrWaveConverter_PA::SetInput(const uchar* data, quint64 size) {
  input_ = data;
  inputSize_ = data ? size : 0;
  readPosition_ = 0;
  if (firstInput_ && layout_.recordBytes > 0) {
    firstInput_ = false;
    quint64 z = 0;
    while (z < inputSize_ && input_[z] == 0) ++z;
    if (z < inputSize_) readPosition_ = z / quint64(layout_.recordBytes) * quint64(layout_.recordBytes);
  }
}

bool XRNTrWaveConverter_PA::NextRecord(quint32* header, quint64* value) {
  const quint64 recordBytes = quint64(layout_.recordBytes);
  if (recordBytes == 0 || assembly_.size() < recordBytes) return false;
  const quint64 remaining = inputSize_ - readPosition_;
  const uchar* record = nullptr;
  if (assembled_ > 0) {
    const quint64 need = recordBytes - quint64(assembled_);
    if (remaining < need) {
      // Still not a whole record: keep what came, for the next input.
      if (remaining > 0) std::memcpy(assembly_.data() + assembled_, input_ + readPosition_, remaining);
      assembled_ += int(remaining);
      readPosition_ = inputSize_;
      return false;
    }
    std::memcpy(assembly_.data() + assembled_, input_ + readPosition_, need);
    readPosition_ += need;
    assembled_ = 0;
    record = assembly_.data();
  } else {
    if (remaining < recordBytes) {
      if (remaining > 0) {
        std::memcpy(assembly_.data(), input_ + readPosition_, remaining);
        assembled_ = int(remaining);
        readPosition_ = inputSize_;
      }
      return false;
    }
    record = input_ + readPosition_;
    readPosition_ += recordBytes;
  }
  const quint32 h = LoadLE32(record);
  if (header) *header = h;
  if (value) {
    *value = wideValue_ ? (quint64(LoadLE32(record + 4)) | quint64(LoadLE32(record + 8)) << 32)
                        : quint64(LoadLE32(record + valueOffset_));
  }
  if (output_) {
    *output_ << qint32(h);
    output_->writeRawData(reinterpret_cast<const char*>(record + dataOffset_), payloadBytes_);
  }
  // A tail shorter than a record waits in the assembly buffer for the next
  // input (the record just returned is no longer needed there).
  const quint64 left = inputSize_ - readPosition_;
  if (left > 0 && left < recordBytes) {
    std::memcpy(assembly_.data(), input_ + readPosition_, left);
    assembled_ = int(left);
    readPosition_ = inputSize_;
  }
  return true;
}

void XRNTrWaveConverter_PA::FreeRecordBuffer() {
  assembly_.clear();
  assembly_.shrink_to_fit();
  assembled_ = 0;
}

void XRNTrWaveConverter_PA::WriteOutput(const uchar* data, int length) {
  if (output_ && data && length > 0) output_->writeRawData(reinterpret_cast<const char*>(data), length);
}

int XRNTrWaveConverter_PA::StoreSampleBits() const { return std::min(extraBits_ + roundedSliceBits_, 64); }

void XRNTrWaveConverter_PA::SetStoreWidth(WfmDataStore& store) const {
  if (!store.timeStamps) store.Create();
  store.Clear();
  store.SetSampleBits(std::max(16, StoreSampleBits()));
}

quint64 XRNTrWaveConverter_PA::SliceValue(int slice, const uchar* base, int limit) const {
  quint64 v = 0;
  for (const ExtractEntry& e : layout_.slices[size_t(slice)]) {
    if (e.destinationBit >= 64 || e.shift >= 64) continue;
    v |= ((LoadLE64Bounded(base, e.byteOffset, limit) >> e.shift) & e.mask) << e.destinationBit;
  }
  return v;
}

bool XRNTrWaveConverter_PA::ConvertBlock(WfmDataStore& store, zQDataStream& input, quint64 sampleRate) {
  SetStoreWidth(store);
  const quint64 tick = kPsPerSecond / TriggerClockRate(sampleRate);
  std::vector<uchar> payload(size_t(std::max(payloadBytes_, 0)));
  quint64 t = 0;
  bool first = true;
  bool appended = false;
  quint64 last = 0;
  bool ok = true;
  while (!input.atEnd()) {
    qint32 header = 0;
    input >> header;
    if (input.status() != QDataStream::Ok ||
        input.readRawData(reinterpret_cast<char*>(payload.data()), payloadBytes_) != payloadBytes_) {
      ok = false;
      break;
    }
    t += quint32(header) & 0xFFFFFFu;
    for (int i = 0; i < layout_.sliceCount; ++i) {
      const quint64 v = SliceValue(i, payload.data(), payloadBytes_);
      if (v == last && !first) continue;
      const quint64 offset = sampleRate ? quint64(i) * kPsPerSecond / sampleRate : 0;
      AppendValue(store, (first || t == 0) ? 0 : t * tick + offset, v);
      last = v;
      first = false;
      appended = true;
    }
  }
  if (appended) AppendValue(store, t * tick, last);
  return ok;
}

bool XRNTrWaveConverter_PA::ConvertRange(const uchar* data, quint64 size, WfmDataStore& store,
                                         quint64 sampleRate) {
  const quint64 recordBytes = quint64(layout_.recordBytes);
  if (!data || recordBytes == 0 || size < recordBytes) return false;
  SetStoreWidth(store);
  const quint64 tick = kPsPerSecond / TriggerClockRate(sampleRate);
  quint64 t = 0;
  bool first = true;
  bool appended = false;
  quint64 last = 0;
  const int limit = int(recordBytes) - dataOffset_;
  for (quint64 pos = 0; pos + recordBytes <= size; pos += recordBytes) {
    const uchar* record = data + pos;
    t += LoadLE32(record) & 0xFFFFFFu;
    for (int i = 0; i < layout_.sliceCount; ++i) {
      const quint64 v = SliceValue(i, record + dataOffset_, limit);
      if (v == last && !first) continue;
      const quint64 offset = sampleRate ? quint64(i) * kPsPerSecond / sampleRate : 0;
      AppendValue(store, (first || t == 0) ? 0 : t * tick + offset, v);
      last = v;
      first = false;
      appended = true;
    }
  }
  if (appended) AppendValue(store, t * tick, last);
  return true;
}

namespace {

// The walk shared by the fixed 32-byte record conversions.
struct FixedWalk {
  quint64 tick;
  quint64 spacing;
  bool deltaZeroIsOne;
  quint64 t = 0;
  bool first = true;
  quint64 last = 0;
  quint64 lastAppendTime = 0;
  bool triggerSeen = false;
  quint64 triggerTime = 0;

  void Record(WfmDataStore& store, const uchar* record, const quint64* values, int count) {
    const quint32 header = LoadLE32(record);
    quint32 delta = header & 0xFFFFFFu;
    if (delta == 0 && deltaZeroIsOne) delta = 1;
    if (!triggerSeen && (header & 0x10000000u)) {
      triggerSeen = true;
      triggerTime = first ? 0 : lastAppendTime;
    }
    t += delta;
    for (int i = 0; i < count; ++i) {
      if (!first && values[i] == last) continue;
      const quint64 time = t * tick + quint64(i) * spacing;
      AppendValue(store, time, values[i]);
      lastAppendTime = time;
      last = values[i];
      first = false;
    }
  }
  void Close(WfmDataStore& store) {
    if (!first) AppendValue(store, t * tick, last);
  }
};

bool ReadFixedRecord(zQDataStream& input, uchar* record) {
  if (input.atEnd()) return false;
  return input.readRawData(reinterpret_cast<char*>(record), 32) == 32;
}

}  // namespace

bool XRNTrWaveConverter_PA::ConvertStream40x4(WfmDataStore& store, zQDataStream& input,
                                              quint64* triggerTime) {
  // The tables are always built here: the conversion needs them whether or
  // not this converter writes an output stream.
  SetFixedLayout40x4(output_, true);
  if (!store.timeStamps) store.Create();
  store.Clear();
  store.SetSampleBits(64);
  FixedWalk walk{3200, 80, false};
  uchar record[32];
  quint64 values[40];
  for (int n = 0; n < 1000 && ReadFixedRecord(input, record); ++n) {
    for (int i = 0; i < 40; ++i) values[i] = SliceValue(i, record, 32);
    walk.Record(store, record, values, 40);
  }
  walk.Close(store);
  if (triggerTime) *triggerTime = walk.triggerTime;
  return true;
}

bool XRNTrWaveConverter_PA::ConvertNibbleStream(WfmDataStore& store, zQDataStream& input,
                                                quint64* triggerTime) {
  if (!store.timeStamps) store.Create();
  store.Clear();
  store.SetSampleBits(16);
  FixedWalk walk{4000, 100, true};
  uchar record[32];
  quint64 values[40];
  while (ReadFixedRecord(input, record)) {
    for (int i = 0; i < 40; ++i)
      values[i] = (LoadLE32(record + 12 + 4 * (i / 8)) >> (28 - 4 * (i % 8))) & 0xF;
    walk.Record(store, record, values, 40);
  }
  walk.Close(store);
  if (triggerTime) *triggerTime = walk.triggerTime;
  return true;
}

bool XRNTrWaveConverter_PA::ConvertLanes(WfmDataStore& store, zQDataStream* input, const uchar* data,
                                         quint64 size, quint64* triggerTime) {
  SetRecordLayout(40, 256, 0, 0, output_, false, true, 24);
  if (!store.timeStamps) store.Create();
  store.Clear();
  store.SetSampleBits(store.channelBits);
  FixedWalk walk{4000, 100, false};
  uchar record[32];
  quint64 values[40];
  quint64 pos = 0;
  for (;;) {
    if (input) {
      if (!ReadFixedRecord(*input, record)) break;
    } else {
      if (!data || pos + 32 > size) break;
      std::memcpy(record, data + pos, 32);
      pos += 32;
    }
    // Five 2-bit lane states at bits 5-14; a lane in a non-zero state
    // reads 0.
    const quint64 states = (quint64(record[6]) | quint64(record[7]) << 8) & 0x3FF;
    for (int i = 0; i < 40; ++i) {
      quint64 v = (SliceValue(i, record, 32) & 0x1F) | states << 5;
      for (int k = 0; k < 5; ++k) {
        if ((states >> (2 * k)) & 3) v &= ~(quint64(1) << k);
      }
      values[i] = v;
    }
    walk.Record(store, record, values, 40);
  }
  walk.Close(store);
  if (triggerTime) *triggerTime = walk.triggerTime;
  return true;
}

bool XRNTrWaveConverter_PA::ConvertLaneStream(WfmDataStore& store, zQDataStream& input,
                                              quint64* triggerTime) {
  return ConvertLanes(store, &input, nullptr, 0, triggerTime);
}

bool XRNTrWaveConverter_PA::ConvertLaneBuffer(XRNTrWaveConverter_PA& converter, WfmDataStore& store,
                                              const uchar* data, quint64 size) {
  return converter.ConvertLanes(store, nullptr, data, size, nullptr);
}
