// eSPI decode rate in samples per second on a quad-I/O capture of 1e8
// samples, beside a bare cTrWave walk over the same capture (every change of
// the six bus lines visited, nothing decoded): the walk is the floor that
// the host's lookup sets, the decode's extra cost is the phase machine and
// its glitch and tCLQV look-ups.
//
// Run: build/benchmarks/ZqeSPI64_benchmarks. The capture is kept as runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"
#include "cTrWave.h"
#include "eSPIDecoder.h"
#include "eSPITestCapture.h"

namespace {

constexpr int64_t kSamples = 100000000;

// Quad transactions (I/O reads, status reads, 4-byte memory writes) with
// short gaps to the end of the capture, 40 samples per clock.
eSPITestCapture& Capture() {
  static eSPITestCapture* capture = [] {
    auto* c = new eSPITestCapture(20);
    c->bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08}, {0x08, 0x0F, 0x03}, 1);
    uint8_t value = 0;
    while (int64_t(c->bus.Now()) + 20000 < kSamples) {
      c->bus.Transaction({0x40, 0x00, 0x62}, {0x08, value++, 0x0F, 0x03}, 4);
      c->bus.Transaction({0x25}, {0x08, 0x0F, 0x03}, 4);
      c->bus.Transaction({0x4F, 0x00, 0x00, 0x10, 0x00, value, 1, 2, 3}, {0x08, 0x0F, 0x03}, 4);
    }
    c->Bind(kSamples - int64_t(c->bus.Now()));
    return c;
  }();
  return *capture;
}

void BM_eSPIDecodeQuad(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  eSPITestCapture& capture = Capture();
  _PLUGINCFG cfg = capture.cfg;
  eSPIDecoder decoder;
  int64_t rows = 0;
  for (auto _ : state) {
    decoder.Decode(&cfg);
    rows = decoder.Positions().Count() / 2;
    benchmark::DoNotOptimize(rows);
  }
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows"] = double(rows);
  state.counters["changes"] = double(capture.bus.Runs().size());
}
BENCHMARK(BM_eSPIDecodeQuad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareWaveWalk(benchmark::State& state) {
  eSPITestCapture& capture = Capture();
  int64_t changes = 0;
  for (auto _ : state) {
    cTrWave wave;
    wave.SetTimeRange(&capture.cfg, 0, capture.End(), 0, 0);
    wave.ClearChannels();
    for (int channel = 0; channel < 6; ++channel) wave.AddChannel(channel);
    uint8_t sample[16];
    wave.GetSampleAt(0, sample);
    int64_t t = 0;
    changes = 0;
    while (wave.NextTransition(&t, sample)) ++changes;
    benchmark::DoNotOptimize(changes);
  }
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["changes"] = double(changes);
}
BENCHMARK(BM_BareWaveWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
