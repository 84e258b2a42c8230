// Throughput of the LA read path: laRead through the loaded run library,
// the packet library and the USB manager, from the simulated analyzer into
// the caller's buffer, beside a plain memcpy of the same size.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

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

void BM_LaReadFromSimulator(benchmark::State& state) {
  ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("labench" + std::to_string(::getpid())).c_str(), 1);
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

}  // namespace
