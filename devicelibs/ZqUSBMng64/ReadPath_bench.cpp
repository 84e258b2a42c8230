// Throughput of the USB manager's bulk read path from a simulated analyzer
// into the caller's buffer, beside a plain memcpy of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SharedMemorySegment.h"
#include "SimTransport.h"
#include "UsbManager.h"
#include "UsbTransportSelector.h"
#include "ZqUSBMng64.h"
#include "zqplatform/NamedLock.h"
#include "zqplatform/SharedMemory.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr size_t kCapture = 64u << 20;

void BM_MemcpyBaseline(benchmark::State& state) {
  std::vector<uint8_t> from(kCapture, 0x5A), to(kCapture);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kCapture);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCapture));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadDataFromSimulator(benchmark::State& state) {
  static const std::string space = "bench" + std::to_string(::getpid());
  ::setenv("ZQ_IPC_NAMESPACE", space.c_str(), 0);
  zqplatform::setSleepScale(0);
  simanalyzer::SimConfig config;
  config.devices.resize(1);
  auto bus = std::make_shared<simanalyzer::SimTransport>(config);
  zqusb::installUsbTransport(bus);
  InitUSBMng();
  if (GetDeviceCnt() != 1 || !ConnectDev(0, true)) {
    state.SkipWithError("no simulated analyzer");
    return;
  }
  const int32_t chunk = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> data(kCapture, 0x5A), buffer(static_cast<size_t>(chunk));
  for (auto _ : state) {
    state.PauseTiming();
    bus->device(0).queueIn(data.data(), data.size());
    state.ResumeTiming();
    for (size_t done = 0; done < kCapture;) {
      int32_t length = chunk;
      if (!ReadData(0, buffer.data(), &length) || length <= 0) {
        state.SkipWithError("read failed");
        break;
      }
      done += static_cast<size_t>(length);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCapture));
  CloseUSBMng();
  zqusb::installUsbTransport(nullptr);
  for (const char* key : {zqusb::UsbManager::kSharedKey, zqusb::UsbManager::kSharedKeyV1}) {
    zqplatform::SharedMemory::remove(zqusb::SharedMemorySegment::nativeKey(key));
    zqplatform::NamedLock::remove(zqusb::SharedMemorySegment::lockName(key));
  }
}
BENCHMARK(BM_ReadDataFromSimulator)->Arg(1 << 16)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

}  // namespace
