// Samples per second of the measurement walk over 10^8 samples, beside a
// plain scan that reads every time stamp and sample of the same store.
#include <benchmark/benchmark.h>

#include "decode/DecodeCaptureSource.h"
#include "decode/LA_RUNTIME_MEAS_VAR.h"
#include "decode/LaMeasThread.h"

namespace {

constexpr qint64 kSamples = 100000000;

// A store of kSamples records computed on the fly (no 1 GB list): channel 0
// toggles every record, channel 1 every 16.
class GeneratedStore final : public DecodeCaptureSource {
 public:
  GeneratedStore() {
    for (int i = 0; i < 32; ++i) bytes_[i] = uchar((i & 1) | ((i >> 4) & 1) << 1);
  }
  qint64 RecordCount() const override { return kSamples; }
  quint64 TimeStampAt(qint64 i) const override { return quint64(i) * 5000; }
  const uchar* SampleAt(qint64 i) const override { return &bytes_[i & 31]; }
  int BytesPerSample() const override { return 1; }

 private:
  uchar bytes_[32];
};

void Measure(benchmark::State& state, quint32 type, int channel) {
  GeneratedStore store;
  for (auto _ : state) {
    auto* records = new LA_RUNTIME_MEAS_VAR[1];
    records[0].Reset();
    records[0].type = type;
    records[0].channelA = channel;
    records[0].channelB = channel;
    records[0].rangeStart = 0;
    records[0].rangeEnd = qint64(kSamples - 1) * 5000;
    LaMeasThread thread;
    thread.SetSource(&store);
    thread.SetRecords(records, 1);
    thread.start();
    thread.wait();
    benchmark::DoNotOptimize(records[0].value);
    delete[] records;
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_PeriodEveryRecordChanges(benchmark::State& state) { Measure(state, 1, 0); }
void BM_EdgeCountQuietChannel(benchmark::State& state) { Measure(state, 3, 1); }

void BM_PlainScan(benchmark::State& state) {
  GeneratedStore store;
  const DecodeCaptureSource& source = store;
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i = 0; i < kSamples; ++i) sum += source.TimeStampAt(i) + *source.SampleAt(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PeriodEveryRecordChanges)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EdgeCountQuietChannel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
