// Serial PSRAM decode rate in transitions per second: Analysis on a capture
// of Sync Reads on the 8-bit bus, and, as the open-source peer, sigrok-cli's
// parallel decoder clocked by DQS1 on the same capture written as a VCD
// file (one tick per sample), run once.
//
// Run: build/benchmarks/ZqS_PSRAM64_benchmarks (sigrok-cli on the PATH for
// the second figure).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"
#include "PsramApi.h"
#include "PsramSettings.h"
#include "PsramTestBus.h"

namespace {

const PsramTestBus& Capture() {
  static const PsramTestBus bus = [] {
    PsramTestBus b(2);
    uint8_t value = 0;
    for (int transaction = 0; transaction < 2000; ++transaction) {
      b.Begin();
      b.Clock(0x00);
      for (int i = 0; i < 4; ++i) b.Clock(uint8_t(transaction >> (8 * (3 - i))));
      for (int i = 0; i < 5; ++i) b.Clock(0);
      for (int i = 0; i < 64; ++i) b.Strobe(value += 37);
      b.End(10);
    }
    b.Finish();
    return b;
  }();
  return bus;
}

std::string Folder() { return std::filesystem::temp_directory_path().string() + "/"; }

void BM_PsramAnalysis(benchmark::State& state) {
  std::string folder = Folder();
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  PsramTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.capture.Bind(cfg, 200000000);
  DefaultSettings(&cfg);
  int32_t items = 0;
  for (auto _ : state) {
    items = Analysis(&cfg);
    benchmark::DoNotOptimize(cfg.resultValues);
  }
  const double transitions = double(bus.capture.Runs().size());
  state.counters["transitions_per_second"] =
      benchmark::Counter(transitions * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transitions"] = transitions;
  state.counters["items"] = double(items);
}
BENCHMARK(BM_PsramAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliParallel(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  const std::string path = Folder() + "qrx_psram_bench.vcd";
  std::vector<std::string> names = {"cs", "clk", "dqs1"};
  for (int i = 0; i < 8; ++i) names.push_back("d" + std::to_string(i));
  if (!Capture().capture.WriteVcd(path, names)) {
    state.SkipWithError("temporary file not written");
    return;
  }
  std::string command = "sigrok-cli -I vcd -i " + path + " -P parallel:clk=dqs1";
  for (int i = 0; i < 8; ++i) command += ":d" + std::to_string(i) + "=d" + std::to_string(i);
  // This sigrok-cli may abort while its Python shuts down, after its work.
  command += " -A parallel=items > /dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    benchmark::DoNotOptimize(status);
  }
  std::remove(path.c_str());
  const double transitions = double(Capture().capture.Runs().size());
  state.counters["transitions_per_second"] =
      benchmark::Counter(transitions * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transitions"] = transitions;
}
BENCHMARK(BM_SigrokCliParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
