// Decoding throughput of the I3C module beside the I2C module: 10 M device
// records each, fed in 1 MiB blocks into a report list (records/s, rows/s).
#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"
#include "records/I2CBusRecordWriter.h"
#include "records/I3CBusRecordWriter.h"

#include <benchmark/benchmark.h>

#include <QMutex>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRecords = 10000000;
constexpr int kBlockBytes = 1 << 20;
constexpr int kRecordsPerTransfer = 7;  // START, address, 4 data bytes, STOP

// Private I3C writes, or I2C writes, of four bytes each.
const std::vector<uint8_t>& Stream(int protocolId) {
  static std::vector<uint8_t> streams[2];
  std::vector<uint8_t>& out = streams[protocolId == 820 ? 1 : 0];
  if (!out.empty()) return out;
  out.reserve(size_t(kRecords) * 16);
  if (protocolId == 820) {
    sim::I3CBusRecordWriter w(out, I2CRecordBytes(10000000, 820, true));
    for (int i = 0; i < kRecords / kRecordsPerTransfer; ++i) {
      w.Start(50);
      w.Address(45, 0x10);
      for (int b = 0; b < 4; ++b) w.Sdr(45, uint8_t(i + b));
      w.Stop(20);
    }
  } else {
    sim::I2CBusRecordWriter w(out, I2CRecordBytes(50000000, 600, true));
    for (int i = 0; i < kRecords / kRecordsPerTransfer; ++i) {
      w.Start(50);
      w.Byte(45, 0x50);
      for (int b = 0; b < 4; ++b) w.Byte(45, uint8_t(i + b), b == 3);
      w.Stop(20);
    }
  }
  return out;
}

void Feed(benchmark::State& state, int protocolId) {
  const std::vector<uint8_t>& stream = Stream(protocolId);
  qint64 rows = 0;
  for (auto _ : state) {
    PAProtocolContext context;
    context.SelectProtocol(protocolId);
    zQListFileExt<PAReportRecord> main, second;
    QMutex mainMutex, secondMutex;
    context.engine->SetReportLists(&mainMutex, &secondMutex, &main, &second);
    const char* data = reinterpret_cast<const char*>(stream.data());
    for (size_t at = 0; at < stream.size(); at += kBlockBytes)
      context.FeedCaptureData(data + at, int(std::min<size_t>(kBlockBytes, stream.size() - at)),
                              at == 0 ? 3 : 1);
    context.FeedCaptureData(nullptr, 0, 0);
    rows = main.count();
  }
  state.counters["records/s"] =
      benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_I3CModuleFeed(benchmark::State& state) { Feed(state, 820); }
void BM_I2CModuleFeedSameBlocks(benchmark::State& state) { Feed(state, 600); }

}  // namespace

BENCHMARK(BM_I3CModuleFeed)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_I2CModuleFeedSameBlocks)->Unit(benchmark::kMillisecond)->Iterations(2);
