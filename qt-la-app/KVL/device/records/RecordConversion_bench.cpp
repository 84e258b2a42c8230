// Records per second through the time-stamp record parser and the
// record-to-waveform converter, beside a plain copy of the same bytes (the
// floor any conversion pays to touch its input).
#include "records/CaptureRecordWriter.h"
#include "device/records/TimeStampRecordParser.h"
#include "device/records/XRNTrWaveConverter_PA.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/wfm/WfmDataStore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int kRecords = 1 << 20;
constexpr size_t kChunk = 0x1400000;  // the capture controller's buffer

// A 1 GHz capture: four 32-bit slices per record, a change in about one
// slice of four.
const std::vector<uint8_t>& TimeStampCapture() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    sim::CaptureRecordWriter writer(out);
    sim::TimeStampFormat f;
    f.slices = 4;
    f.sampleBits = 32;
    f.extensionWords = 1;
    writer.BeginTimeStamps(f);
    std::mt19937 rng(1);
    sim::SampleWord s[4];
    uint32_t level = 0;
    for (int r = 0; r < kRecords; ++r) {
      for (auto& v : s) {
        if (rng() % 4 == 0) level = rng();
        v = {level, 0};
      }
      writer.AppendTimeStampRecord(1 + rng() % 8, s);
    }
    writer.FinishTimeStamps(true);
    return out;
  }();
  return bytes;
}

// Protocol-analyzer records of 128 bits: header, an extension word and
// four 16-bit slices.
const std::vector<uint8_t>& BusRecords() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    sim::CaptureRecordWriter writer(out);
    std::mt19937 rng(2);
    uint64_t s[4];
    uint64_t level = 0;
    for (int r = 0; r < kRecords; ++r) {
      for (auto& v : s) {
        if (rng() % 4 == 0) level = rng() & 0xFFFF;
        v = level;
      }
      writer.AppendBusRecord(128, 1, 1 + rng() % 8, s, 4);
    }
    return out;
  }();
  return bytes;
}

void BM_CopyBaseline(benchmark::State& state) {
  const std::vector<uint8_t>& in = TimeStampCapture();
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * int64_t(in.size()));
}
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

void BM_TimeStampRecordParser(benchmark::State& state) {
  const std::vector<uint8_t>& in = TimeStampCapture();
  TimeStampRecordParser parser;
  parser.Configure(4, 32, 1, 0, 1000000000, false, true, -1);
  std::vector<uchar> buffer(kChunk);
  WfmDataStore store;
  store.Create();
  for (auto _ : state) {
    MemoryCaptureSource source(in, kChunk);
    parser.ConvertTimingRecords(buffer.data(), buffer.size(), source, store);
    benchmark::DoNotOptimize(store.Count());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * int64_t(in.size()));
  state.counters["stored"] = double(store.Count());
}
BENCHMARK(BM_TimeStampRecordParser)->Unit(benchmark::kMillisecond);

void BM_RecordConverterRange(benchmark::State& state) {
  const std::vector<uint8_t>& in = BusRecords();
  XRNTrWaveConverter_PA converter;
  converter.SetRecordLayout(4, 128, 1, 0, nullptr, false, true, 0);
  WfmDataStore store;
  store.Create();
  for (auto _ : state) {
    converter.ConvertRange(in.data(), in.size(), store, 1000000000);
    benchmark::DoNotOptimize(store.Count());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * int64_t(in.size()));
  state.counters["stored"] = double(store.Count());
}
BENCHMARK(BM_RecordConverterRange)->Unit(benchmark::kMillisecond);

void BM_CopyBusRecords(benchmark::State& state) {
  const std::vector<uint8_t>& in = BusRecords();
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * int64_t(in.size()));
}
BENCHMARK(BM_CopyBusRecords)->Unit(benchmark::kMillisecond);

}  // namespace
