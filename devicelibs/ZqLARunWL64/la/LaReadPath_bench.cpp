// Throughput of the LA read path: laRead through the loaded run library,
// the packet library and the USB manager, from the simulated analyzer into
// the caller's buffer, beside a plain memcpy of the same size; for a
// legacy analyzer and for a mixed-signal one in LA mode, whose stream comes
// in 32 KiB blocks with their trailers.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zqplatform/Process.h"

namespace {

// The capture the simulated analyzer takes with its default settings:
// 1 MiS of 16-bit samples.
constexpr size_t kCapture = 2u << 20;
constexpr uint32_t kInfoMarker = 0x96946217;

void BM_MemcpyBaseline(benchmark::State& state) {
  std::vector<uint8_t> from(kCapture, 0x5A), to(kCapture);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kCapture);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCapture));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);

struct Library {
  Library() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  ~Library() {
    if (!handle) return;
    if (auto close = get<bool (*)()>("Close")) close();
    ::dlclose(handle);
  }
  template <typename T>
  T get(const char* name) const {
    return handle ? reinterpret_cast<T>(::dlsym(handle, name)) : nullptr;
  }
  void* handle = nullptr;
};

// A process keeps the simulated analyzers its first start chose, so every
// benchmark asks for the same two: a legacy analyzer (family 1) and a
// mixed-signal one (family 4) whose LA-mode capture is 65 blocks.
void SimulatedAnalyzers() {
  ::setenv("ZQ_SIMULATED_ANALYZERS", "2", 1);
  ::setenv("ZQ_SIM_MODEL", "222,403", 1);
  ::setenv("ZQ_SIM_MSO_BLOCKS", "65", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("labench" + std::to_string(::getpid())).c_str(), 1);
}

void BM_LaReadFromSimulator(benchmark::State& state) {
  SimulatedAnalyzers();
  Library lib;
  auto Init = lib.get<bool (*)(int32_t)>("Init");
  auto paConnectDev = lib.get<bool (*)(int32_t, int32_t, int32_t)>("paConnectDev");
  auto laRun = lib.get<bool (*)(int32_t)>("laRun");
  auto laStop = lib.get<bool (*)(int32_t)>("laStop");
  auto laRead = lib.get<int32_t (*)(int32_t, uint32_t*, int32_t)>("laRead");
  auto laReadFWInfo = lib.get<int32_t (*)(int32_t, void*, int32_t)>("laReadFWInfo");
  if (!Init || !Init(1) || !paConnectDev(0, 0, 1)) {
    state.SkipWithError("no simulated analyzer");
    return;
  }
  const int32_t chunk = static_cast<int32_t>(state.range(0));
  std::vector<uint32_t> buffer(kCapture / 4);
  uint32_t info[256];
  for (auto _ : state) {
    state.PauseTiming();
    laRun(0);
    laReadFWInfo(0, info, sizeof info);
    if (info[0] != kInfoMarker) state.SkipWithError("no information block");
    state.ResumeTiming();
    size_t done = 0;
    while (done < kCapture) {
      const int32_t want = static_cast<int32_t>(std::min<size_t>(chunk, kCapture - done));
      const int32_t n = laRead(0, buffer.data() + done / 4, want);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    state.PauseTiming();
    if (done != kCapture) state.SkipWithError("short capture");
    laStop(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCapture));
}
BENCHMARK(BM_LaReadFromSimulator)->Arg(1 << 16)->Arg(1 << 21)->Unit(benchmark::kMicrosecond);

// The mixed-signal LA mode: each run streams 65 blocks; the first one,
// which the run library waits for after asking for the stream, is read
// outside the timing, the other 64 (2 MiB with their trailers) inside.
void BM_MsoLaModeReadFromSimulator(benchmark::State& state) {
  SimulatedAnalyzers();
  Library lib;
  auto Init = lib.get<bool (*)(int32_t)>("Init");
  auto paConnectDev = lib.get<bool (*)(int32_t, int32_t, int32_t)>("paConnectDev");
  auto paEnableDL_FW = lib.get<bool (*)(bool)>("paEnableDL_FW");
  auto paSelectProtocol = lib.get<bool (*)(int32_t, uint32_t)>("paSelectProtocol");
  auto laRun = lib.get<bool (*)(int32_t)>("laRun");
  auto laStop = lib.get<bool (*)(int32_t)>("laStop");
  auto laRead = lib.get<int32_t (*)(int32_t, uint32_t*, int32_t)>("laRead");
  if (!Init || !Init(4) || !paConnectDev(0, 0, 4) || !paEnableDL_FW(true) || !paSelectProtocol(0, 2730)) {
    state.SkipWithError("no simulated mixed-signal analyzer");
    return;
  }
  constexpr size_t kBlock = 32768;
  const int32_t chunk = static_cast<int32_t>(state.range(0));
  std::vector<uint32_t> buffer((kCapture + kBlock) / 4);
  for (auto _ : state) {
    state.PauseTiming();
    laRun(0);
    if (laRead(0, buffer.data(), static_cast<int32_t>(kBlock)) != static_cast<int32_t>(kBlock))
      state.SkipWithError("no first block");
    state.ResumeTiming();
    size_t done = kBlock;
    while (done < kCapture + kBlock) {
      const int32_t want = static_cast<int32_t>(std::min<size_t>(chunk, kCapture + kBlock - done));
      const int32_t n = laRead(0, buffer.data() + done / 4, want);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    state.PauseTiming();
    if (done != kCapture + kBlock) state.SkipWithError("short capture");
    laStop(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCapture));
}
BENCHMARK(BM_MsoLaModeReadFromSimulator)->Arg(1 << 15)->Arg(1 << 21)->Unit(benchmark::kMicrosecond);

}  // namespace
