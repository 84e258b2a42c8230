// SPI decode rate on a capture of 1e8 samples, in samples and words per
// second, with two baselines in the same run: a bare walk of the common
// waveform reader over the same channels (what any decoder pays to see the
// transitions), and sigrok-cli's spi decoder on the same capture written as
// a VCD file (one VCD tick per sample), run once. The external-clock path,
// which visits every sample, is measured on its own.
//
// Run: build/bench/ZqSPI64_benchmarks (sigrok-cli must be on the PATH for
// the sigrok figure). The capture is kept as runs (about 40 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"
#include "SpiDecoder.h"
#include "SpiSettings.h"
#include "SpiTestBus.h"
#include "cTrWave.h"

namespace {

constexpr int64_t kSamples = 100000000;

// Frames of eight bytes on both data lines under CS, 80 samples per clock,
// short gaps, to the end of the capture: about 1.2 million clocks.
const SpiTestBus& Capture() {
  static const SpiTestBus bus = [] {
    SpiTestBus b;
    SpiTestBus::Mode mode;
    mode.half = 40;
    b.SetMode(mode);
    b.Wait(100);
    uint8_t value = 0;
    while (b.Now() + 40000 < kSamples) {
      b.Select(true);
      b.Wait(20);
      for (int i = 0; i < 8; ++i, ++value) b.Word(value, uint8_t(~value), 8);
      b.Wait(20);
      b.Select(false);
      b.Wait(200);
    }
    b.Finish(kSamples - b.Now());
    return b;
  }();
  return bus;
}

void UseTempFolder() {
  static std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
}

void FourWire(_PLUGINCFG& cfg) {
  spi::WriteDefaults(&cfg);
  spi::SetOptions(&cfg, uint16_t((spi::Options(&cfg) & ~0x0030) | spi::kOptCsPresent));
  for (int i = 0; i < 4; ++i) spi::SetChannel(&cfg, i, i);
}

int64_t Words(SpiDecoder& decoder) {
  int64_t words = 0;
  const int64_t n = decoder.Data().Count();
  for (int64_t i = 0; i < n;) {
    const uint32_t kind = decoder.Data().At(i);
    if (kind >= 1 && kind <= 4) {
      ++words;
      i += 3;
    } else {
      ++i;
    }
  }
  return words;
}

void BM_SpiDecode(benchmark::State& state) {
  UseTempFolder();
  SpiTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg, 1000000000);
  FourWire(cfg);
  SpiDecoder decoder;
  int64_t words = 0;
  for (auto _ : state) {
    decoder.RunSpiDecode(&cfg);
    benchmark::DoNotOptimize(decoder.Data().Count());
  }
  words = Words(decoder);
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["words_per_second"] =
      benchmark::Counter(double(words) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["edges"] = double(bus.Runs().size());
}
BENCHMARK(BM_SpiDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The baseline: the transitions of the same four channels, nothing done
// with them.
void BM_BareTrWaveWalk(benchmark::State& state) {
  SpiTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg, 1000000000);
  int64_t transitions = 0;
  for (auto _ : state) {
    cTrWave wave;
    wave.SetTimeRange(&cfg, 0, kSamples, 0, 0);
    wave.ClearChannels();
    for (int c = 0; c < 4; ++c) wave.AddChannel(c);
    uint8_t sample[cTrWave::kSampleBytes];
    wave.GetSampleAt(0, sample);
    int64_t t = 0;
    transitions = 0;
    while (wave.NextTransition(&t, sample)) ++transitions;
    benchmark::DoNotOptimize(transitions);
  }
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transitions"] = double(transitions);
}
BENCHMARK(BM_BareTrWaveWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// "3 Wire-SPI" with the external clock on channel 3: every sample of the
// capture is a clock tick inside the frames.
void BM_SpiExternalClock(benchmark::State& state) {
  UseTempFolder();
  SpiTestBus bus = Capture();
  _PLUGINCFG cfg;
  bus.Bind(cfg, 1000000000);
  spi::WriteDefaults(&cfg);
  spi::SetChannel(&cfg, 0, 0);
  spi::SetChannel(&cfg, 1, 1);
  spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptExternalClock));
  int32_t clocks[16] = {3, -1};
  SetMsgInfo(kMsgValueList, clocks);
  SpiDecoder decoder;
  for (auto _ : state) {
    decoder.RunSpiDecode(&cfg);
    benchmark::DoNotOptimize(decoder.Data().Count());
  }
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["words_per_second"] =
      benchmark::Counter(double(Words(decoder)) * double(state.iterations()), benchmark::Counter::kIsRate);
  int32_t none[16] = {-1};
  SetMsgInfo(kMsgValueList, none);
}
BENCHMARK(BM_SpiExternalClock)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SigrokCliSpi(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_spi_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  const std::string vcd = Capture().Vcd({"cs", "sdi", "sdo", "sck"});
  const bool written = ::write(fd, vcd.data(), vcd.size()) == ssize_t(vcd.size());
  ::close(fd);
  if (!written) {
    state.SkipWithError("temporary file not written");
    std::remove(path);
    return;
  }
  const std::string command = std::string("sigrok-cli -I vcd -i ") + path +
                              " -P spi:clk=sck:mosi=sdi:miso=sdo:cs=cs -A spi=mosi-data:miso-data > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  std::remove(path);
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliSpi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
