// Cost of the sample lookup a decoder pays per change: a sequential walk
// (the reader's normal path, served by the lookup cache), random lookups
// (binary search), and as baseline the same walk over plain vectors.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "decode/DecodeRun.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

constexpr int kRecords = 1 << 22;

SyntheticCapture& capture() {
  static SyntheticCapture c;
  if (c.RecordCount() == 0)
    for (int i = 0; i < kRecords; ++i) c.Add(quint64(i) * 3000, quint32(i));
  return c;
}

void HostLookupWalk(benchmark::State& state) {
  DecodeRun run;
  run.source = &capture();
  run.psPerSample = 1000;
  SetCurrentDecode(&run);
  uint8_t out[16];
  for (auto _ : state) {
    run.cacheIndex = 0;
    int64_t s = 0;
    int64_t changes = 0;
    while ((s = HostLookupSample(s, out)) != -1) ++changes;
    benchmark::DoNotOptimize(changes);
  }
  SetCurrentDecode(nullptr);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(HostLookupWalk)->Unit(benchmark::kMillisecond);

void HostLookupRandom(benchmark::State& state) {
  DecodeRun run;
  run.source = &capture();
  run.psPerSample = 1000;
  SetCurrentDecode(&run);
  std::mt19937_64 random(7);
  std::vector<int64_t> samples(4096);
  for (int64_t& s : samples) s = int64_t(random() % (uint64_t(kRecords) * 3));
  uint8_t out[16];
  for (auto _ : state) {
    for (int64_t s : samples) {
      run.cacheIndex = 0;
      benchmark::DoNotOptimize(HostLookupSample(s, out));
    }
  }
  SetCurrentDecode(nullptr);
  state.SetItemsProcessed(state.iterations() * int64_t(samples.size()));
}
BENCHMARK(HostLookupRandom);

void BaselineVectorWalk(benchmark::State& state) {
  std::vector<uint64_t> times(kRecords);
  std::vector<uint8_t> bytes(size_t(kRecords) * 2);
  for (int i = 0; i < kRecords; ++i) times[size_t(i)] = uint64_t(i) * 3000;
  uint8_t out[16];
  for (auto _ : state) {
    uint64_t sum = 0;
    for (size_t i = 0; i + 1 < times.size(); ++i) {
      std::memcpy(out, &bytes[i * 2], 2);
      sum += times[i + 1] / 1000 + out[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BaselineVectorWalk)->Unit(benchmark::kMillisecond);

}  // namespace
