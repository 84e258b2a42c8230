#include "device/records/TimeStampRecordParser.h"

#include "device/records/CaptureChunkSource.h"
#include "device/records/CaptureDataSource.h"
#include "device/records/ChunkedRecordReader.h"
#include "device/records/DeviceSpoolFile.h"
#include "device/records/StateFile.h"
#include "device/wfm/WfmDataStore.h"

#include <QReadLocker>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

// Built samples are kept as 64-bit words and handed to the store as their
// in-memory bytes, which are the store's little-endian record bytes only on
// a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "sample words are stored as little-endian bytes");

namespace {

constexpr quint64 kPsPerSecond = 1000000000000ull;

inline quint32 LoadLE32(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 LowMask(int bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

bool AllZero(const uchar* p, int n) {
  for (int k = 0; k < n; ++k) {
    if (p[k]) return false;
  }
  return true;
}

// Sample periods by which device d of n cascaded devices is moved so that
// the devices' trigger records line up.
qint64 CascadeShiftPeriods(quint64 sampleRate, int deviceCount, int device) {
  if (sampleRate == 0) return 0;
  const qint64 factor = qint64((sampleRate + 270000000ull) / 40000000ull);
  if (factor <= 0) return 0;
  return factor * (deviceCount - 1 - device);
}

}  // namespace

struct TimeStampRecordParser::DeviceRuns {
  std::vector<qint64> times;
  std::vector<uchar> bytes;  // sampleBytes per entry
  qint64 lastTime = 0;
  qint64 triggerTime = 0;
  bool trigger = false;
};

bool TimeStampRecordParser::Configure(int slices, int sampleBits, int extensionWords, int extraWords,
                                      quint64 sampleRate, bool shiftFlag, bool noGap, int lengthCode) {
  configured_ = false;
  layouts_[0].Reset();
  layouts_[1].Reset();
  paired_ = false;
  if (slices < 1 || slices > TrWaveBufferSet::kMaxSlices || sampleBits < 1 || sampleBits > 128 ||
      extensionWords < 0 || extensionWords > 2 || extraWords < 0 || extraWords > 64 || sampleRate == 0) {
    return false;
  }
  if (lengthCode != -1 && lengthCode != 32 && (lengthCode < 1 || lengthCode > 30)) return false;
  if (sampleRate / quint64(slices) == 0) return false;

  roundedSampleBits_ = (sampleBits + 7) / 8 * 8;
  int headerBits = 32;
  int triggerBit = 30;
  if (lengthCode == -1) {
    deltaMask_ = 0xFFFFFFu;
    stateTriggerMask_ = 0x10000000u;
    triggerBit = 28;
  } else if (lengthCode == 32) {
    deltaMask_ = 0xFFFFFFFFu;
    stateTriggerMask_ = 0;
  } else {
    headerBits = lengthCode + 2;
    deltaMask_ = quint32(LowMask(lengthCode));
    stateTriggerMask_ = 0;
  }
  lengthCode_ = lengthCode;
  noGap_ = noGap;
  sampleRate_ = sampleRate;
  slicesPerRecord_ = slices;
  tickRate_ = sampleRate / quint64(slices);
  tickPs_ = kPsPerSecond / tickRate_;
  sliceOffsets_.resize(size_t(slices));
  for (int i = 0; i < slices; ++i) sliceOffsets_[size_t(i)] = quint64(i) * kPsPerSecond / sampleRate;

  const int recordBits = slices * sampleBits + 32 * (extraWords + extensionWords) + headerBits;
  if (recordBits % 16 != 0) return false;
  int recordBytes = recordBits / 8;
  layouts_[0].sliceCount = slices;
  if (recordBytes % 4 != 0) {
    paired_ = true;
    recordBytes *= 2;
    layouts_[1].sliceCount = slices;
  }
  layouts_[0].recordBytes = recordBytes;
  if (paired_) layouts_[1].recordBytes = recordBytes;
  extraBits_ = (!noGap && roundedSampleBits_ != 64) ? 8 : 0;

  // One cursor through the unit: word w, b bits left in it (taken from the
  // top down).
  int w = 0;
  int b = 32;
  for (int l = 0; l < (paired_ ? 2 : 1); ++l) {
    TrWaveBufferSet& layout = layouts_[l];
    // The trigger flag sits at the same place in every record's first 32
    // stream bits, wherever in the unit the record starts.
    const int triggerPos = w * 32 + (32 - b) + (31 - triggerBit);
    layout.triggerByteOffset = 4 * (triggerPos / 32);
    layout.triggerMask = 1u << (31 - triggerPos % 32);

    int remaining = headerBits;
    layout.headerEntryCount = 0;
    while (remaining > 0) {
      const int take = std::min(remaining, b);
      b -= take;
      remaining -= take;
      layout.header[layout.headerEntryCount++] = ExtractEntry{4 * w, b, remaining, LowMask(take)};
      if (b == 0) {
        ++w;
        b = 32;
      }
    }
    w += extensionWords;

    for (int s = 0; s < slices; ++s) {
      std::vector<ExtractEntry>& table = layout.slices[size_t(s)];
      remaining = sampleBits;
      while (remaining > 0) {
        int take = std::min(remaining, b);
        int rest = remaining - take;
        ExtractEntry e{4 * w, b - take, rest, LowMask(take)};
        if (!noGap) {
          // The store keeps four empty channel bits above bit 31 (or moves
          // the whole sample up by four in eight-slice high-rate records).
          if ((shiftFlag && slices == 8) || rest >= 32) {
            e.destinationBit = rest + 4;
          } else if (remaining > 32) {
            take = remaining - 32;
            rest = 32;
            e = ExtractEntry{4 * w, b - take, 36, LowMask(take)};
          }
        }
        table.push_back(e);
        remaining = rest;
        b -= take;
        if (b < 1) {
          ++w;
          b = 32;
        }
      }
    }
  }
  BuildFlatTables();
  configured_ = true;
  return true;
}

void TimeStampRecordParser::BuildFlatTables() {
  fits64_ = true;
  for (int l = 0; l < 2; ++l) {
    flat_[l].clear();
    flatStart_[l].assign(size_t(slicesPerRecord_ + 1), 0);
    if (l == 1 && !paired_) continue;
    for (int s = 0; s < slicesPerRecord_; ++s) {
      flatStart_[l][size_t(s)] = int(flat_[l].size());
      for (const ExtractEntry& e : layouts_[l].slices[size_t(s)]) {
        const int take = __builtin_popcountll(e.mask);
        if (e.destinationBit + take > 64) fits64_ = false;
        flat_[l].push_back(
            FlatEntry{quint16(e.byteOffset), quint8(e.shift), quint8(e.destinationBit), quint32(e.mask)});
      }
    }
    flatStart_[l][size_t(slicesPerRecord_)] = int(flat_[l].size());
  }
  // The store keeps at most 64 bits in this path.
  if (extraBits_ + roundedSampleBits_ > 64) fits64_ = false;
}

quint64 TimeStampRecordParser::BuildSample64(int layout, int slice, const uchar* unit) const {
  const FlatEntry* e = flat_[layout].data() + flatStart_[layout][size_t(slice)];
  const FlatEntry* end = flat_[layout].data() + flatStart_[layout][size_t(slice) + 1];
  quint64 v = 0;
  for (; e != end; ++e)
    v |= quint64((LoadLE32(unit + e->byteOffset) >> e->shift) & e->mask) << e->destinationBit;
  return v;
}

quint32 TimeStampRecordParser::HeaderValue(const TrWaveBufferSet& layout, const uchar* unit) const {
  quint64 v = 0;
  for (int k = 0; k < layout.headerEntryCount; ++k) {
    const ExtractEntry& e = layout.header[k];
    v |= ((quint64(LoadLE32(unit + e.byteOffset)) >> e.shift) & e.mask) << e.destinationBit;
  }
  return quint32(v);
}

bool TimeStampRecordParser::CarriesTrigger(const TrWaveBufferSet& layout, const uchar* unit) const {
  return (LoadLE32(unit + layout.triggerByteOffset) & layout.triggerMask) != 0;
}

void TimeStampRecordParser::BuildSample(const TrWaveBufferSet& layout, int slice, const uchar* unit,
                                        Sample* out) const {
  Sample s;
  for (const ExtractEntry& e : layout.slices[size_t(slice)]) {
    const quint64 piece = (quint64(LoadLE32(unit + e.byteOffset)) >> e.shift) & e.mask;
    const int word = e.destinationBit >> 6;
    const int bit = e.destinationBit & 63;
    if (word >= 4) continue;
    s.w[word] |= piece << bit;
    if (bit > 32 && word + 1 < 4) s.w[word + 1] |= piece >> (64 - bit);
  }
  *out = s;
}

void TimeStampRecordParser::PrepareStore(WfmDataStore& store, int bits) {
  if (!store.timeStamps) store.Create();
  store.Clear();
  store.SetSampleBits(bits);
  triggerFound_ = false;
  triggerTime_ = 0;
  aborted_ = false;
  stateFileFailed_ = false;
  stateFilePath_.clear();
}

void TimeStampRecordParser::Append(WfmDataStore& store, quint64 time, const Sample& s) {
  store.AppendSample(time, reinterpret_cast<const uchar*>(s.w), std::min<int>(store.recordBytes, 32));
}

template <typename F>
bool TimeStampRecordParser::WalkCapture(int recordBytes, uchar* buffer, quint64 size,
                                        CaptureDataSource& source, F&& onRecord) {
  ChunkedRecordReader reader(recordBytes);
  CaptureChunkSource chunks(source, buffer, size, abort_);
  while (const uchar* record = reader.NextFrom(chunks)) {
    if (!onRecord(record, chunks.BytesRead())) break;
  }
  aborted_ = chunks.Aborted();
  return !aborted_;
}

void TimeStampRecordParser::ConvertTimingRecords64(uchar* buffer, quint64 size, CaptureDataSource& source,
                                                   WfmDataStore& store) {
  const int layouts = paired_ ? 2 : 1;
  const int unitBytes = layouts_[0].recordBytes;
  const int storeBytes = std::min<int>(store.recordBytes, 8);
  quint64 t = 0;
  bool first = true;
  bool appended = false;
  quint64 last = 0;

  auto onUnit = [&](const uchar* unit) {
    for (int l = 0; l < layouts; ++l) {
      const TrWaveBufferSet& layout = layouts_[l];
      const quint32 delta = HeaderValue(layout, unit) & deltaMask_;
      if (delta == 0) {
        if (first) continue;
        if (AllZero(unit, unitBytes)) return false;
      }
      t += delta;
      const quint64 base = t * tickPs_;
      for (int i = 0; i < slicesPerRecord_; ++i) {
        const quint64 v = BuildSample64(l, i, unit);
        if (first || v != last) {
          store.AppendSample(base + sliceOffsets_[size_t(i)], reinterpret_cast<const uchar*>(&v), storeBytes);
          last = v;
          first = false;
          appended = true;
        }
      }
      if (!triggerFound_ && CarriesTrigger(layout, unit)) {
        triggerFound_ = true;
        triggerTime_ = base;
      }
    }
    return true;
  };

  WalkCapture(unitBytes, buffer, size, source, [&](const uchar* unit, quint64) { return onUnit(unit); });
  if (appended) store.AppendSample(t * tickPs_, reinterpret_cast<const uchar*>(&last), storeBytes);
}

void TimeStampRecordParser::ConvertTimingRecords(uchar* buffer, quint64 size, CaptureDataSource& source,
                                                 WfmDataStore& store) {
  PrepareStore(store, extraBits_ + roundedSampleBits_);
  if (!configured_ || !buffer || size == 0) return;
  if (fits64_) {
    ConvertTimingRecords64(buffer, size, source, store);
    return;
  }
  const int layouts = paired_ ? 2 : 1;
  const int unitBytes = layouts_[0].recordBytes;
  quint64 t = 0;
  bool first = true;
  bool appended = false;
  Sample last;
  Sample cur;

  auto onUnit = [&](const uchar* unit) {
    for (int l = 0; l < layouts; ++l) {
      const TrWaveBufferSet& layout = layouts_[l];
      const quint32 delta = HeaderValue(layout, unit) & deltaMask_;
      if (delta == 0) {
        if (first) continue;  // leading records before the capture's first tick
        if (AllZero(unit, unitBytes)) return false;
      }
      t += delta;
      const quint64 base = t * tickPs_;
      for (int i = 0; i < slicesPerRecord_; ++i) {
        BuildSample(layout, i, unit, &cur);
        if (first || cur != last) {
          Append(store, base + sliceOffsets_[size_t(i)], cur);
          last = cur;
          first = false;
          appended = true;
        }
      }
      if (!triggerFound_ && CarriesTrigger(layout, unit)) {
        triggerFound_ = true;
        triggerTime_ = base;
      }
    }
    return true;
  };

  WalkCapture(unitBytes, buffer, size, source, [&](const uchar* unit, quint64) { return onUnit(unit); });
  if (appended) Append(store, t * tickPs_, last);
}

template <typename F>
void TimeStampRecordParser::WalkStateRecords(int storeBits, int recordBytes, uchar* buffer, quint64 size,
                                             CaptureDataSource& source, WfmDataStore& store,
                                             bool writeStateFile, F&& onRecord) {
  StateFile stateFile;
  if (writeStateFile && !stateFile.Open(workingDirectory_)) {
    // The conversion does not start: the store stays as it was.
    stateFileFailed_ = true;
    triggerFound_ = false;
    aborted_ = false;
    stateFilePath_.clear();
    return;
  }
  PrepareStore(store, storeBits);
  if (writeStateFile) stateFilePath_ = stateFile.Path();
  if (!configured_ || !buffer || size == 0) return;
  StateFile* file = writeStateFile ? &stateFile : nullptr;
  WalkCapture(recordBytes, buffer, size, source, [&](const uchar* record, quint64 bytesRead) {
    // With a State file taking every sample, the store stops growing at
    // its budget.
    const bool storeTakes = !(writeStateFile && bytesRead >= kStateStoreLimit);
    return onRecord(record, file, storeTakes);
  });
  stateFile.Close();
  if (!stateFile.Ok()) stateFileFailed_ = true;
}

void TimeStampRecordParser::ConvertStateRecords(uchar* buffer, quint64 size, CaptureDataSource& source,
                                                WfmDataStore& store, bool writeStateFile) {
  const int layouts = paired_ ? 2 : 1;
  const int unitBytes = layouts_[0].recordBytes;
  const int builtBytes = (extraBits_ + roundedSampleBits_) / 8;
  quint64 t = 0;
  bool first = true;
  bool built = false;
  bool storeTook = true;
  Sample cur;

  auto onUnit = [&](const uchar* unit, StateFile* stateFile, bool storeTakes) {
    storeTook = storeTakes;
    for (int l = 0; l < layouts; ++l) {
      const TrWaveBufferSet& layout = layouts_[l];
      const quint32 header = HeaderValue(layout, unit);
      t += header & deltaMask_;
      if (!first && AllZero(unit, unitBytes)) return false;
      // Only the 32-bit header word of length code -1 has a flag for
      // records that hold no sample; with the other codes every record does.
      const bool holdsSamples = lengthCode_ != -1 || (header & 0x20000000u) != 0;
      const quint64 base = t * tickPs_;
      if (holdsSamples || first) {
        for (int i = 0; i < slicesPerRecord_; ++i) {
          BuildSample(layout, i, unit, &cur);
          if (stateFile) stateFile->Write(reinterpret_cast<const uchar*>(cur.w), builtBytes);
          if (storeTakes) Append(store, base + sliceOffsets_[size_t(i)], cur);
          first = false;
          built = true;
        }
      }
      if (!triggerFound_ && (header & stateTriggerMask_) != 0) {
        triggerFound_ = true;
        triggerTime_ = base;
      }
    }
    return true;
  };
  WalkStateRecords(extraBits_ + roundedSampleBits_, unitBytes, buffer, size, source, store, writeStateFile,
                   onUnit);
  if (built && storeTook) Append(store, t * tickPs_, cur);
}

template <typename F>
void TimeStampRecordParser::ConvertCompactStateRecords(int storeBits, int recordBytes, uchar* buffer,
                                                       quint64 size, CaptureDataSource& source,
                                                       WfmDataStore& store, bool writeStateFile,
                                                       F&& samplesOf) {
  const quint64 offsets[2] = {0, sampleRate_ ? kPsPerSecond / sampleRate_ : 0};
  const int sampleBytes = storeBits / 8;
  quint64 t = 0;
  bool first = true;

  auto onRecord = [&](const uchar* r, StateFile* stateFile, bool) {
    const quint32 word0 = LoadLE32(r);
    t += word0 & 0xFFFFFFu;
    if (!first && AllZero(r, 16)) return false;
    if (!(word0 & 0x80000000u) && !first) return true;
    const int n = std::min<int>((word0 >> 24) & 3, 2);
    Sample values[2];
    samplesOf(r, values);
    for (int k = 0; k < n; ++k) {
      Append(store, t * tickPs_ + offsets[k], values[k]);
      if (stateFile) stateFile->Write(reinterpret_cast<const uchar*>(values[k].w), sampleBytes);
    }
    if (n > 0) first = false;
    if (!triggerFound_ && (word0 & 0x40000000u)) {
      triggerFound_ = true;
      triggerTime_ = t * tickPs_;
    }
    return true;
  };
  WalkStateRecords(storeBits, recordBytes, buffer, size, source, store, writeStateFile, onRecord);
}

void TimeStampRecordParser::ConvertStateRecords128(uchar* buffer, quint64 size, CaptureDataSource& source,
                                                   WfmDataStore& store, bool writeStateFile) {
  ConvertCompactStateRecords(128, 36, buffer, size, source, store, writeStateFile,
                             [](const uchar* r, Sample* out) {
                               for (int k = 0; k < 2; ++k) {
                                 const uchar* s = r + 4 + 16 * k;
                                 // Words a, b, c, d, most significant first;
                                 // stored as two little-endian 64-bit
                                 // halves, low half first.
                                 out[k].w[0] = quint64(LoadLE32(s + 8)) << 32 | LoadLE32(s + 12);
                                 out[k].w[1] = quint64(LoadLE32(s)) << 32 | LoadLE32(s + 4);
                               }
                             });
}

void TimeStampRecordParser::ConvertStateRecords48(uchar* buffer, quint64 size, CaptureDataSource& source,
                                                  WfmDataStore& store, bool writeStateFile) {
  ConvertCompactStateRecords(64, 16, buffer, size, source, store, writeStateFile,
                             [](const uchar* r, Sample* out) {
                               const quint32 w1 = LoadLE32(r + 4);
                               const quint32 w2 = LoadLE32(r + 8);
                               const quint32 w3 = LoadLE32(r + 12);
                               out[0].w[0] = quint64(w1) << 16 | (w2 >> 16);
                               out[1].w[0] = quint64(w2 & 0xFFFFu) << 32 | w3;
                             });
}

bool TimeStampRecordParser::DecodeDevice(DeviceSpoolFile& spool, uchar* buffer, quint64 size,
                                         DeviceRuns* runs) {
  const int layouts = paired_ ? 2 : 1;
  const int unitBytes = layouts_[0].recordBytes;
  const int sampleBytes = std::min(extraBits_ + roundedSampleBits_, 128) / 8;
  quint64 t = 0;
  bool first = true;
  Sample last;
  Sample cur;

  auto onUnit = [&](const uchar* unit) {
    if (AllZero(unit, unitBytes)) return false;
    for (int l = 0; l < layouts; ++l) {
      const TrWaveBufferSet& layout = layouts_[l];
      t += HeaderValue(layout, unit) & deltaMask_;
      const quint64 base = t * tickPs_;
      if (!runs->trigger && CarriesTrigger(layout, unit)) {
        runs->trigger = true;
        runs->triggerTime = qint64(base);
      }
      for (int i = 0; i < slicesPerRecord_; ++i) {
        BuildSample(layout, i, unit, &cur);
        if (first || cur != last) {
          const qint64 time = qint64(base + sliceOffsets_[size_t(i)]);
          // A record of delta 0 repeats its predecessor's times: the later
          // sample replaces the earlier one of the same time.
          if (!runs->times.empty() && runs->times.back() == time) {
            runs->times.pop_back();
            runs->bytes.resize(runs->bytes.size() - size_t(sampleBytes));
          }
          runs->times.push_back(time);
          const uchar* p = reinterpret_cast<const uchar*>(cur.w);
          runs->bytes.insert(runs->bytes.end(), p, p + sampleBytes);
          last = cur;
          first = false;
        }
      }
      runs->lastTime = qint64(base + sliceOffsets_.back());
    }
    return true;
  };

  bool stopped = false;
  auto fromSpool = [&](const uchar** data, quint64* n) {
    if (abort_ && abort_->load()) {
      stopped = true;
      return false;
    }
    *n = spool.Read(buffer, size);
    *data = buffer;
    return *n > 0;
  };
  ChunkedRecordReader reader(unitBytes);
  while (const uchar* unit = reader.NextFrom(fromSpool)) {
    if (!onUnit(unit)) break;
  }
  if (stopped) aborted_ = true;
  return !stopped;
}

void TimeStampRecordParser::MergeDeviceRecords(int deviceCount, uchar* buffer, quint64 size,
                                               CaptureDataSource& source, WfmDataStore& store) {
  if (deviceCount < 2) {
    ConvertTimingRecords(buffer, size, source, store);
    return;
  }
  const int deviceBits = std::min(extraBits_ + roundedSampleBits_, 128);
  const int sampleBytes = deviceBits / 8;
  PrepareStore(store, deviceCount * deviceBits);
  if (!configured_ || !buffer || size == 0) return;

  std::vector<std::unique_ptr<DeviceSpoolFile>> spools;
  for (int d = 0; d < deviceCount; ++d) {
    spools.push_back(std::make_unique<DeviceSpoolFile>(tempDirectory_));
    spools.back()->FillFromDevice(source, d, buffer, size);
  }
  source.ReportCaptureDone();

  std::vector<DeviceRuns> runs(static_cast<size_t>(deviceCount));
  for (int d = 0; d < deviceCount; ++d) {
    if (!DecodeDevice(*spools[size_t(d)], buffer, size, &runs[size_t(d)])) return;
  }
  spools.clear();

  bool all = true;
  for (const DeviceRuns& r : runs) all = all && r.trigger;
  const qint64 period = qint64(kPsPerSecond / sampleRate_);
  for (int d = 0; d < deviceCount; ++d) {
    DeviceRuns& r = runs[size_t(d)];
    r.triggerTime = all ? r.triggerTime + CascadeShiftPeriods(sampleRate_, deviceCount, d) * period : 0;
  }
  triggerFound_ = all;
  triggerTime_ = 0;

  qint64 start = std::numeric_limits<qint64>::min();
  qint64 end = std::numeric_limits<qint64>::max();
  for (const DeviceRuns& r : runs) {
    if (r.times.empty()) {
      return;
    }
    start = std::max(start, r.times.front() - r.triggerTime);
    end = std::min(end, r.lastTime - r.triggerTime);
  }
  if (end < start) return;
  if (triggerFound_) {
    // A trigger before the window the devices share is not on the stored
    // time axis.
    if (start > 0) {
      triggerFound_ = false;
    } else {
      triggerTime_ = quint64(-start);
    }
  }

  // Each device's current sample: the last one at or before the start.
  std::vector<qint64> cur(size_t(deviceCount), -1);
  for (int d = 0; d < deviceCount; ++d) {
    const DeviceRuns& r = runs[size_t(d)];
    const qint64 limit = start + r.triggerTime;
    const auto it = std::upper_bound(r.times.begin(), r.times.end(), limit);
    cur[size_t(d)] = qint64(it - r.times.begin()) - 1;
  }
  std::vector<uchar> combined(size_t(deviceCount * sampleBytes));
  std::vector<uchar> stored;
  auto compose = [&]() {
    for (int d = 0; d < deviceCount; ++d) {
      uchar* dst = combined.data() + size_t(d * sampleBytes);
      const qint64 i = cur[size_t(d)];
      if (i < 0) {
        std::memset(dst, 0, size_t(sampleBytes));
      } else {
        std::memcpy(dst, runs[size_t(d)].bytes.data() + size_t(i) * size_t(sampleBytes), size_t(sampleBytes));
      }
    }
  };
  qint64 t = start;
  bool firstStored = true;
  for (;;) {
    compose();
    if (firstStored || combined != stored) {
      store.AppendSample(quint64(t - start), combined.data(), int(combined.size()));
      stored = combined;
      firstStored = false;
    }
    qint64 next = std::numeric_limits<qint64>::max();
    for (int d = 0; d < deviceCount; ++d) {
      const DeviceRuns& r = runs[size_t(d)];
      const size_t i = size_t(cur[size_t(d)] + 1);
      if (i < r.times.size()) next = std::min(next, r.times[i] - r.triggerTime);
    }
    if (next == std::numeric_limits<qint64>::max() || next > end) break;
    t = next;
    for (int d = 0; d < deviceCount; ++d) {
      const DeviceRuns& r = runs[size_t(d)];
      const size_t i = size_t(cur[size_t(d)] + 1);
      if (i < r.times.size() && r.times[i] - r.triggerTime == t) ++cur[size_t(d)];
    }
  }
  if (t < end) store.AppendSample(quint64(end - start), combined.data(), int(combined.size()));
}

void TimeStampRecordParser::ConvertRecordBuffer(const uchar* data, quint64 size, WfmDataStore& store,
                                                bool useDeltas) {
  const int bits = store.channelBits;
  PrepareStore(store, bits);
  const quint64 unitBytes = quint64(layouts_[0].recordBytes);
  if (!configured_ || !data || unitBytes < 8) return;
  quint64 t = 0;
  bool first = true;
  Sample last;
  Sample cur;
  for (quint64 pos = 0; pos + unitBytes <= size; pos += unitBytes) {
    const uchar* r = data + pos;
    t += useDeltas ? (LoadLE32(r) & 0xFFFFFFu) : 1;
    const quint64 lanes = quint64((quint32(r[6]) | quint32(r[7]) << 8) & 0x3FFu) << 5;
    for (int i = 0; i < slicesPerRecord_; ++i) {
      BuildSample(layouts_[0], i, r, &cur);
      cur.w[0] |= lanes;
      if (first || cur != last) {
        Append(store, t * tickPs_ + sliceOffsets_[size_t(i)], cur);
        last = cur;
        first = false;
      }
    }
  }
  if (!first) Append(store, t * tickPs_, last);
}

bool TimeStampRecordParser::GetTriggerTime(quint64* time) const {
  if (time) *time = triggerTime_;
  return triggerFound_;
}
