#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "PktIOParser.h"
#include "packet/LaStreamPattern.h"

// Throughput of the inbound packet path: LA packets of random size (with a
// foreign packet and a resync word after each, as the simulated analyzer
// sends them) parsed in 4 MiB reads, the LA bytes copied out as the LA
// handler does. The baseline copies the same bytes with one memcpy per read.
namespace {

constexpr size_t kStream = 32 << 20;
constexpr size_t kRead = 4 << 20;

struct Stream {
  Stream() {
    uint32_t random = 12345;
    std::vector<uint8_t> payload;
    uint64_t offset = 0;
    while (bytes.size() < kStream) {
      random = random * 1103515245u + 12345u;
      const size_t words = 1 + (random >> 8) % 65535;
      payload.resize(words * 4);
      simanalyzer::LaStreamPattern::fill(7, offset, payload.data(), payload.size());
      offset += payload.size();
      bytes.insert(bytes.end(), {0x01, 0, static_cast<uint8_t>(words), static_cast<uint8_t>(words >> 8)});
      bytes.insert(bytes.end(), payload.begin(), payload.end());
      bytes.insert(bytes.end(), {0x3C, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xFE, 0xED, 0, 0});
    }
    la = offset;
  }
  std::vector<uint8_t> bytes;
  uint64_t la = 0;
};

const Stream& stream() {
  static const Stream s;
  return s;
}

void BM_ParsePacketStream(benchmark::State& state) {
  const Stream& s = stream();
  std::vector<uint8_t> sink(kRead * 2);
  size_t filled = 0;
  zqpkt::PktIOParser parser;
  parser.setHandler(0x01, [&](uint8_t, const uint8_t* data, size_t length, bool) {
    if (filled + length > sink.size()) filled = 0;
    std::memcpy(sink.data() + filled, data, length);
    filled += length;
  });
  parser.setHandler(0x3C, [](uint8_t, const uint8_t*, size_t, bool) {});
  for (auto _ : state) {
    for (size_t at = 0; at < s.bytes.size(); at += kRead)
      parser.ParsePktIO(s.bytes.data() + at, std::min(kRead, s.bytes.size() - at));
    benchmark::DoNotOptimize(sink.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_ParsePacketStream)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state) {
  const Stream& s = stream();
  std::vector<uint8_t> sink(kRead);
  for (auto _ : state) {
    for (size_t at = 0; at < s.bytes.size(); at += kRead) {
      const size_t n = std::min(kRead, s.bytes.size() - at);
      std::memcpy(sink.data(), s.bytes.data() + at, n);
    }
    benchmark::DoNotOptimize(sink.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
