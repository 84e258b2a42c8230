#include "CaptureRecordWriter.h"

namespace sim {

namespace {

uint64_t LowMask(int bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

void PutLE32(std::vector<uint8_t>& out, uint32_t w) {
  out.push_back(uint8_t(w));
  out.push_back(uint8_t(w >> 8));
  out.push_back(uint8_t(w >> 16));
  out.push_back(uint8_t(w >> 24));
}

}  // namespace

void CaptureRecordWriter::BitPacker::Put(uint64_t value, int bits) {
  value &= LowMask(bits);
  while (bits > 0) {
    const size_t w = pos_ / 32;
    const int free = 32 - int(pos_ % 32);
    const int take = bits < free ? bits : free;
    const uint64_t piece = (value >> (bits - take)) & LowMask(take);
    words_[w] |= uint32_t(piece << (free - take));
    pos_ += size_t(take);
    bits -= take;
  }
}

void CaptureRecordWriter::BitPacker::PutWide(const SampleWord& value, int bits) {
  if (bits > 64) {
    Put(value.hi, bits - 64);
    Put(value.lo, 64);
  } else {
    Put(value.lo, bits);
  }
}

void CaptureRecordWriter::AppendWord(uint32_t word) { PutLE32(out_, word); }

bool CaptureRecordWriter::BeginTimeStamps(const TimeStampFormat& format) {
  if (!format.IsValid()) return false;
  format_ = format;
  timeStampsOpen_ = true;
  recordsInUnit_ = 0;
  records_ = 0;
  lastSlices_.assign(size_t(format.slices), SampleWord{});
  unit_.Reset(size_t(format.UnitBytes() / 4));
  return true;
}

bool CaptureRecordWriter::AppendTimeStampRecord(uint32_t delta, const SampleWord* slices, uint32_t flags,
                                                const uint32_t* extension) {
  if (!timeStampsOpen_ || delta > format_.DeltaMask()) return false;
  const bool trigger = (flags & kRecordTrigger) != 0;
  uint64_t header = delta;
  if (format_.lengthCode == -1) {
    if (trigger) header |= 1u << 28;
    if (flags & kRecordHoldsSamples) header |= 1u << 29;
  } else if (format_.lengthCode == 32) {
    // A 32-bit delta leaves no room for a trigger flag.
    if (trigger) return false;
  } else if (trigger) {
    header |= 1ull << format_.lengthCode;
  }
  unit_.Put(header, format_.HeaderBits());
  for (int e = 0; e < format_.extensionWords; ++e) unit_.Put(extension ? extension[e] : 0u, 32);
  for (int i = 0; i < format_.slices; ++i) {
    unit_.PutWide(slices[i], format_.sampleBits);
    lastSlices_[size_t(i)] = slices[i];
  }
  unit_.Skip(32 * format_.extraWords);
  ++records_;
  if (++recordsInUnit_ == (format_.Paired() ? 2 : 1)) EmitUnit();
  return true;
}

void CaptureRecordWriter::EmitUnit() {
  for (uint32_t w : unit_.Words()) PutLE32(out_, w);
  unit_.Reset(unit_.Words().size());
  recordsInUnit_ = 0;
}

void CaptureRecordWriter::AppendEndUnit() {
  FinishTimeStamps(false);
  out_.insert(out_.end(), size_t(format_.UnitBytes()), uint8_t(0));
}

void CaptureRecordWriter::FinishTimeStamps(bool endUnit) {
  if (!timeStampsOpen_) return;
  // A half-written pair is completed by repeating the last samples one tick
  // later by zero: no change, no trigger, no state sample.
  if (recordsInUnit_ == 1) {
    // Every slice holds the last sample: slices of several values at delta
    // 0 would be changes of their own to a reader that keeps changes.
    const std::vector<SampleWord> same(lastSlices_.size(),
                                       lastSlices_.empty() ? SampleWord{} : lastSlices_.back());
    AppendTimeStampRecord(0, same.data(), 0);
    --records_;
  }
  if (endUnit) out_.insert(out_.end(), size_t(format_.UnitBytes()), uint8_t(0));
}

bool CaptureRecordWriter::WriteSampleCapture(const TimeStampFormat& format, const SampleWord* samples,
                                             size_t count, int64_t triggerSample) {
  if (!BeginTimeStamps(format) || (format.lengthCode == 32 && triggerSample >= 0)) return false;
  const size_t slices = size_t(format.slices);
  const size_t groups = (count + slices - 1) / slices;
  std::vector<SampleWord> group(slices);
  SampleWord last{};
  uint64_t lastTick = 0;
  for (size_t g = 0; g < groups; ++g) {
    bool changed = g == 0 || g + 1 == groups;
    for (size_t i = 0; i < slices; ++i) {
      // A short last group repeats its final sample.
      const size_t at = std::min(g * slices + i, count - 1);
      group[i] = samples[at];
      if (group[i] != last) changed = true;
      last = group[i];
    }
    const bool trigger = triggerSample >= 0 && uint64_t(triggerSample) / slices == g;
    const uint64_t tick = g + 1;
    if (tick - lastTick > format.DeltaMask()) {
      // Too long a gap for one delta: a record of the unchanged samples
      // at the longest delta.
      while (tick - lastTick > format.DeltaMask()) {
        std::vector<SampleWord> same(slices, lastSlices_.empty() ? SampleWord{} : lastSlices_.back());
        AppendTimeStampRecord(format.DeltaMask(), same.data());
        lastTick += format.DeltaMask();
      }
    }
    if (changed || trigger) {
      AppendTimeStampRecord(uint32_t(tick - lastTick), group.data(), trigger ? kRecordTrigger : 0);
      lastTick = tick;
    }
  }
  FinishTimeStamps(true);
  return true;
}

namespace {

uint32_t CompactHeader(uint32_t delta, int count, bool trigger, bool valid) {
  return (delta & 0xFFFFFFu) | (uint32_t(count) << 24) | (trigger ? 1u << 30 : 0u) | (valid ? 1u << 31 : 0u);
}

}  // namespace

bool CaptureRecordWriter::AppendCompactState128(uint32_t delta, int count, const SampleWord samples[2],
                                                bool trigger, bool valid) {
  if (delta > 0xFFFFFFu || count < 0 || count > 3) return false;
  PutLE32(out_, CompactHeader(delta, count, trigger, valid));
  for (int k = 0; k < 2; ++k) AppendSample128(samples[k]);
  return true;
}

bool CaptureRecordWriter::AppendCompactState48(uint32_t delta, int count, const uint64_t samples[2],
                                               bool trigger, bool valid) {
  if (delta > 0xFFFFFFu || count < 0 || count > 3) return false;
  const uint64_t s0 = samples[0] & LowMask(48);
  const uint64_t s1 = samples[1] & LowMask(48);
  PutLE32(out_, CompactHeader(delta, count, trigger, valid));
  PutLE32(out_, uint32_t(s0 >> 16));
  PutLE32(out_, uint32_t(((s0 & 0xFFFF) << 16) | (s1 >> 32)));
  PutLE32(out_, uint32_t(s1));
  return true;
}

void CaptureRecordWriter::AppendSample128(const SampleWord& sample) {
  PutLE32(out_, uint32_t(sample.hi >> 32));
  PutLE32(out_, uint32_t(sample.hi));
  PutLE32(out_, uint32_t(sample.lo >> 32));
  PutLE32(out_, uint32_t(sample.lo));
}

void CaptureRecordWriter::AppendSample64(uint64_t sample) {
  PutLE32(out_, uint32_t(sample >> 32));
  PutLE32(out_, uint32_t(sample));
}

bool CaptureRecordWriter::AppendNarrowSamples(int bits, const uint32_t* samples, size_t count) {
  if (bits < 1 || bits > 32 || 32 % bits != 0) return false;
  const size_t perWord = size_t(32 / bits);
  for (size_t i = 0; i < count; i += perWord) {
    uint32_t word = 0;
    for (size_t k = 0; k < perWord && i + k < count; ++k) {
      word |= uint32_t((samples[i + k] & LowMask(bits)) << (32 - bits * int(k + 1)));
    }
    PutLE32(out_, word);
  }
  return true;
}

bool CaptureRecordWriter::AppendNibbleRecord(uint32_t delta, const uint8_t nibbles[kFixedRecordSlices],
                                             bool trigger) {
  if (delta > 0xFFFFFFu) return false;
  uint32_t words[8] = {delta | (trigger ? 1u << 28 : 0u), 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < kFixedRecordSlices; ++i) {
    words[3 + i / 8] |= uint32_t(nibbles[i] & 0xF) << (28 - 4 * (i % 8));
  }
  for (uint32_t w : words) PutLE32(out_, w);
  return true;
}

bool CaptureRecordWriter::AppendLaneRecord(uint32_t delta, const uint8_t lanes[kFixedRecordSlices],
                                           uint16_t laneStates, bool trigger) {
  if (delta > 0xFFFFFFu || laneStates > 0x3FF) return false;
  BitPacker p;
  p.Reset(8);
  p.Put(delta | (trigger ? 1u << 28 : 0u), 32);
  p.Skip(24);
  for (int i = 0; i < kFixedRecordSlices; ++i) p.Put(lanes[i], 5);
  std::vector<uint32_t> words = p.Words();
  words[1] |= uint32_t(laneStates) << 16;
  for (uint32_t w : words) PutLE32(out_, w);
  return true;
}

bool CaptureRecordWriter::AppendBusRecord(int recordBits, int extWords, uint32_t delta,
                                          const uint64_t* slices, int sliceCount, const uint32_t* extension) {
  if (recordBits <= 0 || recordBits % 64 != 0 || extWords < 0 || extWords > 2 || sliceCount < 1 ||
      sliceCount > kMaxSlices || delta > 0xFFFFFFu) {
    return false;
  }
  const int sliceBits = (recordBits - 32 * (extWords + 1)) / sliceCount;
  if (sliceBits < 1 || sliceBits > 64) return false;
  BitPacker p;
  p.Reset(size_t(recordBits / 32));
  p.Put(delta, 32);
  for (int e = 0; e < extWords; ++e) p.Put(extension ? extension[e] : 0u, 32);
  for (int i = 0; i < sliceCount; ++i) p.Put(slices[i], sliceBits);
  for (uint32_t w : p.Words()) PutLE32(out_, w);
  return true;
}

}  // namespace sim
