// SPI NAND decode rate in transitions per second: Analysis on a capture of
// quad reads (Fast Read Quad I/O from the cache), and, as the open-source
// peer, sigrok-cli's spi decoder on a single-bit capture written as a VCD
// file (one tick per sample), run once. Memory stays small: the captures
// are kept as runs.
//
// Run: build/benchmarks/ZqSPI_NAND64_benchmarks (sigrok-cli on the PATH for
// the second figure).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"
#include "SpiNandTestDecode.h"

namespace {

// W25N01GV in Buffer Read: EBh, two column bytes and 16 dummy bits at
// width 4, then 2048 bytes four bits per clock.
const SpiNandTestBus& QuadCapture() {
  static const SpiNandTestBus bus = [] {
    SpiNandTestBus b(2, 1);
    uint8_t value = 0;
    for (int command = 0; command < 300; ++command) {
      b.Select();
      b.Host(0xEB);
      b.Host(0x0000, 4, 16);
      b.Host(0x0000, 4, 16);
      for (int i = 0; i < 2048; ++i) b.Flash(value += 37, 4);
      b.Deselect(20);
    }
    b.Finish();
    return b;
  }();
  return bus;
}

// The same bytes single-bit: 03h reads of 512 bytes.
const SpiNandTestBus& SingleCapture() {
  static const SpiNandTestBus bus = [] {
    SpiNandTestBus b(2, 1);
    uint8_t value = 0;
    for (int command = 0; command < 60; ++command) {
      b.Select();
      b.Host(0x03);
      b.Host(0x0000, 1, 16);
      b.Host(0x00);
      for (int i = 0; i < 512; ++i) b.Flash(value += 37);
      b.Deselect(20);
    }
    b.Finish();
    return b;
  }();
  return bus;
}

void Decode(benchmark::State& state, const SpiNandTestBus& source) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  SpiNandTestBus bus = source;
  _PLUGINCFG cfg;
  bus.capture.Bind(cfg, 100000000);
  DefaultSettings(&cfg);
  SetDevice(cfg, 1, 0, 1);
  int32_t entries = 0;
  for (auto _ : state) {
    entries = Analysis(&cfg);
    benchmark::DoNotOptimize(cfg.resultValues);
  }
  const double transitions = double(bus.capture.Runs().size());
  state.counters["transitions_per_second"] =
      benchmark::Counter(transitions * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transitions"] = transitions;
  state.counters["items"] = double(entries / 2);
}

void BM_SpiNandQuadAnalysis(benchmark::State& state) { Decode(state, QuadCapture()); }
BENCHMARK(BM_SpiNandQuadAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SpiNandSingleAnalysis(benchmark::State& state) { Decode(state, SingleCapture()); }
BENCHMARK(BM_SpiNandSingleAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliSpiSingle(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  const std::string path = std::filesystem::temp_directory_path().string() + "/qrx_spinand_bench.vcd";
  if (!SingleCapture().capture.WriteVcd(path, {"cs", "sck", "mosi", "miso", "wp", "hold"})) {
    state.SkipWithError("temporary file not written");
    return;
  }
  const std::string command = "sigrok-cli -I vcd -i " + path +
                              " -P spi:clk=sck:mosi=mosi:miso=miso:cs=cs:cpol=0:cpha=0 -A spi=miso-data"
                              " > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  std::remove(path.c_str());
  const double transitions = double(SingleCapture().capture.Runs().size());
  state.counters["transitions_per_second"] =
      benchmark::Counter(transitions * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transitions"] = transitions;
}
BENCHMARK(BM_SigrokCliSpiSingle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
