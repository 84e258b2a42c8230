// I2C decode rate in samples per second on a capture of 1e8 samples, with
// the open-source peer beside it: sigrok-cli's i2c decoder on the same
// capture written as a VCD file (one VCD tick per sample), run once.
//
// Run: build/bench/ZqI2C64_benchmarks (sigrok-cli must be on the PATH for
// the second figure). Memory stays near 30 MB: the capture is kept as runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "I2cSettings.h"
#include "I2cTestBus.h"
#include "PluginMsgInfo.h"
#include "ZcI2C.h"

namespace {

constexpr int64_t kSamples = 100000000;

// Frames of an address and eight bytes with short gaps to the end of the
// capture, one clock per 160 samples (about 600 000 clocks, 2.5 million
// edges on the two lines).
const I2cTestBus& Capture() {
  static const I2cTestBus bus = [] {
    I2cTestBus b(40);
    b.Idle(100);
    uint8_t value = 0;
    while (b.Now() + 20000 < kSamples) {
      b.Start();
      b.Byte(0x50 << 1);
      for (int i = 0; i < 8; ++i) b.Byte(value++);
      b.Stop();
      b.Idle(200);
    }
    b.Finish(kSamples - b.Now());
    return b;
  }();
  return bus;
}

void BM_I2cDecode(benchmark::State& state) {
  // The result files go to the system's temporary folder.
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  I2cTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  i2c::WriteDefaults(&cfg);
  cfg.sampleRate = 1000000000;
  ZcI2C decoder;
  int64_t items = 0;
  for (auto _ : state) {
    decoder.Decode(&cfg, true);
    items = decoder.Times().Count();
    benchmark::DoNotOptimize(decoder.Values().Data());
  }
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = double(items);
  state.counters["edges"] = double(bus.Runs().size());
}
BENCHMARK(BM_I2cDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliI2c(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_i2c_benchXXXXXX";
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
                              " -P i2c:scl=scl:sda=sda -A i2c=data-write > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  std::remove(path);
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliI2c)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
