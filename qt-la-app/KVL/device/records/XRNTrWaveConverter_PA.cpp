#include "device/records/XRNTrWaveConverter_PA.h"

#include "core/TriggerClockRate.h"
#include "core/pagefile/zQDataStream.h"
#include "device/records/ChunkedRecordReader.h"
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
  reader_.Reset(layout_.recordBytes);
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
  reader_.Reset(kFixedRecordBytes);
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
  if (!data) size = 0;
  quint64 start = 0;
  if (firstInput_ && layout_.recordBytes > 0) {
    firstInput_ = false;
    quint64 z = 0;
    while (z < size && data[z] == 0) ++z;
    if (z < size) start = z / quint64(layout_.recordBytes) * quint64(layout_.recordBytes);
  }
  reader_.Feed(data ? data + start : nullptr, size - start);
}

bool XRNTrWaveConverter_PA::NextRecord(quint32* header, quint64* value) {
  if (layout_.recordBytes == 0) return false;
  // A record split across inputs is completed from the next input.
  const uchar* record = reader_.Next();
  if (!record) return false;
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
  return true;
}

void XRNTrWaveConverter_PA::FreeRecordBuffer() { reader_.Reset(0); }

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
  ChunkedRecordReader records{int(recordBytes)};
  records.Feed(data, size);
  while (const uchar* record = records.Next()) {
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

// Fixed 32-byte records from a raw stream, or from memory when there is no
// stream. The stream is read a record at a time, so that it stands right
// after the last record taken.
class FixedRecords {
 public:
  FixedRecords(zQDataStream* input, const uchar* data, quint64 size) : input_(input), records_(32) {
    if (!input) records_.Feed(data, size);
  }
  const uchar* Next() {
    if (!input_) return records_.Next();
    return records_.NextFrom([this](const uchar** data, quint64* n) {
      if (input_->atEnd()) return false;
      const int got = input_->readRawData(reinterpret_cast<char*>(chunk_), 32);
      *data = chunk_;
      *n = got > 0 ? quint64(got) : 0;
      return got > 0;
    });
  }

 private:
  zQDataStream* input_;
  ChunkedRecordReader records_;
  uchar chunk_[32];
};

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
  FixedRecords records(&input, nullptr, 0);
  quint64 values[40];
  const uchar* record = nullptr;
  for (int n = 0; n < 1000 && (record = records.Next()) != nullptr; ++n) {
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
  FixedRecords records(&input, nullptr, 0);
  quint64 values[40];
  while (const uchar* record = records.Next()) {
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
  FixedRecords records(input, data, size);
  quint64 values[40];
  while (const uchar* record = records.Next()) {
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
