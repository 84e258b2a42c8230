// 3-Wire decode rate through Analysis, in transitions per second, on a
// capture of HT93LC46 traffic (reads of four bytes, writes), with the
// open-source peer beside it: sigrok-cli's eeprom93xx decoder stacked on
// its microwire decoder, on the same capture written as a VCD file, run
// once.
//
// Run: build/benchmarks/Zq3Wire64_benchmarks (sigrok-cli must be on the
// PATH for the second figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"
#include "ThreeWireTestBus.h"
#include "Zq3Wire64Api.h"

namespace {

constexpr int64_t kSamples = 50000000;

const ThreeWireTestBus& Capture() {
  static const ThreeWireTestBus bus = [] {
    ThreeWireTestBus b(40, false);
    b.Wait(100);
    uint32_t value = 0;
    while (b.Now() + 40000 < kSamples) {
      b.Select();
      b.Field(6, 3);
      b.Field(value & 0x7F, 7);
      for (int i = 0; i < 4; ++i) b.OutWord(value++ & 0xFF, 8);
      b.Release();
      b.Wait(200);
      b.Select();
      b.Field(5, 3);
      b.Field(value & 0x7F, 7);
      b.Field(value++ & 0xFF, 8);
      b.Release();
      b.Wait(200);
    }
    b.Finish(kSamples - b.Now());
    return b;
  }();
  return bus;
}

void BM_ThreeWireAnalysis(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  ThreeWireTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  PluginInfoRecord info;
  GetPluginInfo(&info);
  DefaultSettings(&cfg);
  cfg.settings[0].first = 1 << 10;  // HT93LC46 x8
  cfg.settings[1].first = 2 | 8;    // Active High, rising
  int64_t items = 0;
  for (auto _ : state) {
    items = Analysis(&cfg);
    benchmark::DoNotOptimize(cfg.resultValues);
  }
  state.counters["transitions_per_second"] =
      benchmark::Counter(double(bus.Transitions()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = double(items);
}
BENCHMARK(BM_ThreeWireAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliEeprom93xx(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_3wire_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  const std::string vcd = Capture().Vcd();
  const bool written = ::write(fd, vcd.data(), vcd.size()) == ssize_t(vcd.size());
  ::close(fd);
  if (!written) {
    state.SkipWithError("temporary file not written");
    std::remove(path);
    return;
  }
  const std::string command = std::string("sigrok-cli -I vcd -i ") + path +
                              " -P microwire:cs=cs:sk=sk:si=si:so=so,eeprom93xx:addresssize=7:wordsize=8"
                              " -A eeprom93xx > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  std::remove(path);
  state.counters["transitions_per_second"] = benchmark::Counter(
      double(Capture().Transitions()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliEeprom93xx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
