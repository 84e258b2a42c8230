// Microwire decode rate through Analysis, in transitions per second, on a
// 100 M-sample capture of 93xx46A traffic (EWEN, WRITE, sequential READ of
// four words), with the open-source peer beside it: sigrok-cli's
// microwire decoder (and eeprom93xx on it) on the same capture written as
// a VCD file, run once.
//
// Run: build/benchmarks/ZqMicrowire64_benchmarks (sigrok-cli must be on
// the PATH for the second figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MicrowireTestBus.h"
#include "PluginMsgInfo.h"
#include "ZqMicrowire64Api.h"

namespace {

constexpr int64_t kSamples = 100000000;

const MicrowireTestBus& Capture() {
  static const MicrowireTestBus bus = [] {
    MicrowireTestBus b(10, true);
    uint32_t value = 0;
    while (b.Now() + 20000 < kSamples) {
      b.Select();
      b.Field(0b10011, 5);
      b.Field(0, 5);
      b.Release();
      b.Select();
      b.Field(0b101, 3);
      b.Field(value & 0x7F, 7);
      b.Field(value++ & 0xFF, 8);
      b.Release();
      b.Select();
      b.Field(0b110, 3);
      b.Field(value & 0x7F, 7);
      b.Bit(false, MicrowireTestBus::kDo);
      for (int i = 0; i < 4; ++i) b.Field(value++ & 0xFF, 8, MicrowireTestBus::kDo);
      b.Release();
    }
    b.Finish(kSamples - b.Now());
    return b;
  }();
  return bus;
}

void BM_MicrowireAnalysis(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  MicrowireTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  PluginInfoRecord info;
  GetPluginInfo(&info);
  DefaultSettings(&cfg);
  int64_t rows = 0;
  for (auto _ : state) {
    rows = Analysis(&cfg);
    benchmark::DoNotOptimize(cfg.resultValues);
  }
  state.counters["transitions_per_second"] = benchmark::Counter(
      double(bus.Runs().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MicrowireAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliMicrowire(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_microwire_benchXXXXXX";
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
      double(Capture().Runs().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliMicrowire)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
