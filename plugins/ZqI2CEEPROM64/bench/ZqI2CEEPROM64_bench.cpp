// EEPROM decode rate through Analysis, in transitions per second, on a
// capture of 1e8 samples of 24-series traffic, with the open-source peer
// beside it: sigrok-cli's eeprom24xx decoder stacked on its i2c decoder, on
// the same capture written as a VCD file, run once.
//
// Run: build/benchmarks/ZqI2CEEPROM64_benchmarks (sigrok-cli must be on the
// PATH for the second figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "I2cTestBus.h"
#include "PluginMsgInfo.h"
#include "ZqI2CEEPROM64Api.h"

namespace {

constexpr int64_t kSamples = 100000000;

// Page writes of a word address and eight bytes, and random reads of four,
// one clock per 160 samples.
const I2cTestBus& Capture() {
  static const I2cTestBus bus = [] {
    I2cTestBus b(40);
    b.Idle(100);
    uint8_t value = 0;
    while (b.Now() + 40000 < kSamples) {
      b.Start();
      b.Byte(0xA2);
      b.Byte(value);
      for (int i = 0; i < 8; ++i) b.Byte(value++);
      b.Stop();
      b.Idle(200);
      b.Start();
      b.Byte(0xA2);
      b.Byte(value);
      b.Start();
      b.Byte(0xA3);
      for (int i = 0; i < 4; ++i) b.Byte(uint8_t(value + i), i == 3);
      b.Stop();
      b.Idle(200);
    }
    b.Finish(kSamples - b.Now());
    return b;
  }();
  return bus;
}

void BM_EepromAnalysis(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  I2cTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  PluginInfoRecord info;
  GetPluginInfo(&info);
  DefaultSettings(&cfg);
  cfg.sampleRate = 1000000000;
  int64_t items = 0;
  for (auto _ : state) {
    items = Analysis(&cfg);
    benchmark::DoNotOptimize(cfg.resultValues);
  }
  state.counters["transitions_per_second"] =
      benchmark::Counter(double(bus.Runs().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = double(items);
}
BENCHMARK(BM_EepromAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliEeprom24xx(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_eeprom_benchXXXXXX";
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
                              " -P i2c:scl=scl:sda=sda,eeprom24xx -A eeprom24xx > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  std::remove(path);
  state.counters["transitions_per_second"] = benchmark::Counter(
      double(Capture().Runs().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliEeprom24xx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
