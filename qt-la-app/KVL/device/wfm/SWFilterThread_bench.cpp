// Samples per second through the software glitch filter (both passes, with
// their block files) beside a plain copy of the store's sample bytes, the
// floor any rewrite of the store pays.
#include "device/wfm/SWFilterThread.h"
#include "device/wfm/WfmDataStore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kSamples = 1 << 20;

// 32 channels, a change every few samples, 1 ns apart.
void Fill(WfmDataStore& store) {
  store.Create();
  store.SetSampleBits(32);
  std::mt19937 random(7);
  uint32_t value = 0;
  for (int i = 0; i < kSamples; ++i) {
    if (random() % 4 == 0) value ^= 1u << (random() % 32);
    store.AppendSample(quint64(i) * 1000, reinterpret_cast<const uchar*>(&value), 4);
  }
}

void BM_SWFilter(benchmark::State& state) {
  WfmDataStore store;
  Fill(store);
  bool first = true;
  for (auto _ : state) {
    SWFilterThread t;
    t.store = &store;
    t.width = 3000;
    t.saveRaw = first;
    for (int c = 0; c < 32; ++c) t.enables[c] = 1;
    t.start();
    t.wait();
    first = false;
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_StoreMemcpy(benchmark::State& state) {
  WfmDataStore store;
  Fill(store);
  std::vector<uchar> copy(size_t(kSamples) * 4);
  std::vector<quint64> times(size_t(kSamples), 0);
  for (auto _ : state) {
    for (qint64 i = 0; i < store.Count(); ++i) {
      std::memcpy(copy.data() + i * 4, store.SampleAt(i), 4);
      times[size_t(i)] = store.TimeStampAt(i);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(times.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

BENCHMARK(BM_SWFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreMemcpy)->Unit(benchmark::kMillisecond);
