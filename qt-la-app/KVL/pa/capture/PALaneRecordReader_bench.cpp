// Lane record reading over 1 GiB of 36-byte records cut into 64 KiB blocks
// (records straddle every block boundary), beside memcpy of the same bytes.
#include "pa/capture/PALaneRecordReader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kPayload = 32;
constexpr size_t kBlock = 64 * 1024;
constexpr size_t kTotal = size_t(1) << 30;
constexpr size_t kBlocks = kTotal / kBlock;

// Enough blocks of a continuous record stream that the reader never sees
// the same block twice in a row; the stream wraps after them.
const std::vector<unsigned char>& Stream() {
  static const std::vector<unsigned char> stream = [] {
    std::vector<unsigned char> s(kBlock * 36);  // 36 blocks end on a record boundary
    std::mt19937 random(1);
    for (auto& b : s) b = static_cast<unsigned char>(random() | 1);
    return s;
  }();
  return stream;
}

void BM_LaneRecordReader(benchmark::State& state) {
  const auto& stream = Stream();
  const size_t ring = stream.size() / kBlock;
  unsigned char payload[kPayload];
  for (auto _ : state) {
    PALaneRecordReader reader;
    reader.SetRecordSize(kPayload);
    quint64 sum = 0;
    qint32 header = 0;
    for (size_t b = 0; b < kBlocks; ++b) {
      reader.SetData(stream.data() + (b % ring) * kBlock, kBlock);
      while (reader.ReadRecord(&header, payload, kPayload)) sum += quint32(header) + payload[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

void BM_MemcpyBaseline(benchmark::State& state) {
  const auto& stream = Stream();
  const size_t ring = stream.size() / kBlock;
  std::vector<unsigned char> target(kBlock);
  for (auto _ : state) {
    for (size_t b = 0; b < kBlocks; ++b) {
      std::memcpy(target.data(), stream.data() + (b % ring) * kBlock, kBlock);
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

}  // namespace

BENCHMARK(BM_LaneRecordReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);
