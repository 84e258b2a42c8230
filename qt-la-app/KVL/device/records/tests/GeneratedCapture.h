#pragma once

#include "device/records/tests/StoreContents.h"
#include "records/CaptureRecordWriter.h"

#include <QtGlobal>

#include <random>
#include <vector>

// A random time-stamp capture written with the analyzer's record writer,
// with the store contents it must give, worked out straight from the
// capture's samples (not through the parser's extraction tables).
struct TimingCaptureSpec {
  sim::TimeStampFormat format;
  quint64 rate = 200000000;
  bool shift = false;
  bool noGap = true;
  int records = 1000;
  int leadingZeroDeltas = 3;
  int triggerRecord = -1;  // index among the records, -1 none
  unsigned seed = 1;
};

struct GeneratedCapture {
  std::vector<uint8_t> bytes;
  std::vector<StoreRecord> truth;
  bool trigger = false;
  quint64 triggerTime = 0;
};

// Channel bits of the store for a device sample of `bits` bits.
inline int GapBits(const TimingCaptureSpec& s) {
  const int rounded = (s.format.sampleBits + 7) / 8 * 8;
  const int extra = (!s.noGap && rounded != 64) ? 8 : 0;
  int w = 8;
  while (w < extra + rounded) w *= 2;
  return w;
}

// Where the store keeps bit k of a device sample: four spare bits above
// bit 31, or the whole sample four bits up in eight-slice high-rate records.
inline std::vector<uint8_t> StoreImage(const TimingCaptureSpec& s, const sim::SampleWord& v) {
  const int width = GapBits(s);
  std::vector<uint8_t> out(size_t(width / 8), 0);
  for (int k = 0; k < s.format.sampleBits; ++k) {
    const bool on = k < 64 ? (v.lo >> k) & 1 : (v.hi >> (k - 64)) & 1;
    if (!on) continue;
    int dest = k;
    if (!s.noGap) dest = (s.shift && s.format.slices == 8) ? k + 4 : (k < 32 ? k : k + 4);
    if (dest < width) out[size_t(dest / 8)] |= uint8_t(1u << (dest % 8));
  }
  return out;
}

inline sim::SampleWord RandomSample(std::mt19937_64& rng, int bits) {
  sim::SampleWord v{rng(), rng()};
  if (bits < 64) {
    v.lo &= (1ull << bits) - 1;
    v.hi = 0;
  } else if (bits < 128) {
    v.hi &= bits == 64 ? 0 : (1ull << (bits - 64)) - 1;
  }
  return v;
}

inline GeneratedCapture GenerateTimingCapture(const TimingCaptureSpec& s) {
  GeneratedCapture g;
  std::mt19937_64 rng(s.seed);
  sim::CaptureRecordWriter writer(g.bytes);
  writer.BeginTimeStamps(s.format);
  const quint64 tick = 1000000000000ull / (s.rate / quint64(s.format.slices));
  std::vector<sim::SampleWord> slices(size_t(s.format.slices));
  for (int r = 0; r < s.leadingZeroDeltas; ++r) {
    for (auto& v : slices) v = RandomSample(rng, s.format.sampleBits);
    writer.AppendTimeStampRecord(0, slices.data());
  }
  const uint32_t maxDelta = std::min<uint32_t>(s.format.DeltaMask(), 50);
  quint64 t = 0;
  bool first = true;
  std::vector<uint8_t> last;
  sim::SampleWord current = RandomSample(rng, s.format.sampleBits);
  auto push = [&](quint64 time, const std::vector<uint8_t>& bytes) {
    if (!g.truth.empty() && g.truth.back().time >= time) return;
    g.truth.push_back(StoreRecord{time, bytes});
  };
  for (int r = 0; r < s.records; ++r) {
    const uint32_t delta = 1 + uint32_t(rng() % maxDelta);
    for (auto& v : slices) {
      if (rng() % 4 == 0) current = RandomSample(rng, s.format.sampleBits);
      v = current;
    }
    const bool trigger = r == s.triggerRecord;
    writer.AppendTimeStampRecord(delta, slices.data(), trigger ? sim::kRecordTrigger : 0);
    t += delta;
    for (int i = 0; i < s.format.slices; ++i) {
      const std::vector<uint8_t> image = StoreImage(s, slices[size_t(i)]);
      if (first || image != last) {
        push(t * tick + quint64(i) * 1000000000000ull / s.rate, image);
        last = image;
        first = false;
      }
    }
    if (trigger) {
      g.trigger = true;
      g.triggerTime = t * tick;
    }
  }
  if (!first) push(t * tick, last);
  writer.FinishTimeStamps(true);
  // Whatever follows the end unit is not capture data.
  for (int k = 0; k < 64; ++k) g.bytes.push_back(uint8_t(rng() | 1));
  return g;
}
