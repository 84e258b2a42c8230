#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "packet/SimPacketCommands.h"
#include "tests/PacketHost.h"

// The whole road of an LA stream from the simulated packet analyzer: the
// USB manager's bulk reads, the read thread's parser and staging, flow
// control and the caller's ReadData in 4 MiB pieces. The baseline copies
// the same bytes with memcpy.
namespace {

constexpr uint64_t kStream = 256ull << 20;
constexpr int32_t kPiece = 4 << 20;

void BM_LaStreamThroughThePacketLibrary(benchmark::State& state) {
  PacketHost host;
  if (host.connect() == 0) {
    state.SkipWithError("no simulated packet analyzer");
    return;
  }
  host.SetWaitTimeOut(host.device, 2000);
  std::vector<uint8_t> buffer(kPiece);
  for (auto _ : state) {
    std::vector<uint8_t> start(16, 0);
    std::memcpy(start.data(), &kStream, 8);
    const uint32_t seed = 1;
    std::memcpy(start.data() + 8, &seed, 4);
    if (host.call(simanalyzer::kSimCmdStream, start.data(), start.size()) != 0) {
      state.SkipWithError("the stream did not start");
      return;
    }
    uint64_t received = 0;
    while (received < kStream) {
      int32_t length = kPiece;
      if (!host.ReadData(host.device, buffer.data(), &length)) {
        state.SkipWithError("the stream stalled");
        return;
      }
      received += static_cast<uint64_t>(length);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}
BENCHMARK(BM_LaStreamThroughThePacketLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaStreamMemcpyBaseline(benchmark::State& state) {
  std::vector<uint8_t> source(kPiece, 0x5A), target(kPiece);
  for (auto _ : state) {
    for (uint64_t at = 0; at < kStream; at += kPiece) std::memcpy(target.data(), source.data(), kPiece);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}
BENCHMARK(BM_LaStreamMemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
