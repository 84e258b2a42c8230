#include "pa/framework/PADataRate.h"

#include "core/TriggerClockRate.h"
#include "device/records/XRNTrWaveConverter_PA.h"
#include "device/wfm/WfmDataStore.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kClusters = 50;
constexpr int kMaxEdges = 20000;
constexpr qint64 kMinTimeStamps = 10;
}  // namespace

int DetectBitRateFromCapture(int*, WfmDataStore* storePointer, const uchar* data, int byteLength, int channel,
                             quint64 sampleRate) {
  if (!storePointer || !data || byteLength <= 0) return -1;
  WfmDataStore& store = *storePointer;
  const quint64 clock = TriggerClockRate(sampleRate);
  const int slices = int(std::max<quint64>(1, clock ? sampleRate / clock : 1));
  XRNTrWaveConverter_PA converter;
  if (!converter.SetRecordLayout(slices, 128, 1, 0, nullptr, false, true, 0)) return -1;
  if (!converter.ConvertRange(data, quint64(byteLength), store, sampleRate)) return -1;
  return store.Count() > kMinTimeStamps ? EstimateBitRate(store, channel) : -1;
}

int EstimateBitRate(const WfmDataStore& store, int channel) {
  const qint64 n = store.Count();
  if (n <= kMinTimeStamps || channel < 0 || channel >= store.recordBytes * 8) return -1;
  struct Cluster {
    quint64 mean = 0;
    quint64 count = 0;
  };
  std::array<Cluster, kClusters> clusters{};
  auto bit = [&store, channel](qint64 i) { return (store.SampleAt(i)[channel / 8] >> (channel % 8)) & 1; };
  quint64 previousTime = store.TimeStampAt(0);
  int previousBit = bit(0);
  int edges = 0;
  for (qint64 j = 1; j < n && edges < kMaxEdges; ++j) {
    const int b = bit(j);
    if (b == previousBit) continue;
    previousBit = b;
    const quint64 t = store.TimeStampAt(j);
    if (t != previousTime) {
      const quint64 interval = t - previousTime;
      for (Cluster& c : clusters) {
        if (c.count == 0) {
          c.mean = interval;
          c.count = 1;
          break;
        }
        const double ratio = double(c.mean) / double(interval);
        if (ratio > 0.8 && ratio < 1.2) {
          c.mean = (interval + c.count * c.mean) / (c.count + 1);
          ++c.count;
          break;
        }
      }
    }
    ++edges;
    previousTime = t;
  }
  std::sort(clusters.begin(), clusters.end(),
            [](const Cluster& a, const Cluster& b) { return a.mean < b.mean; });
  for (const Cluster& c : clusters) {
    // To the nearest multiple of 100 bps.
    if (c.count > quint64(edges / 20) && c.mean > 0) return int((50 + 1000000000000ull / c.mean) / 100 * 100);
  }
  return -1;
}
