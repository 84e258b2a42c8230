// Decoding throughput of the I2C module: 10 M device records fed in 1 MiB
// blocks into a report list (records/s, rows/s), beside the framework's
// bare loop over the same blocks that reads every record and appends one
// fixed row per transfer.
#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"
#include "records/I2CBusRecordWriter.h"

#include <benchmark/benchmark.h>

#include <QMutex>

#include <vector>

namespace {

constexpr int kRecords = 10000000;
constexpr int kBlockBytes = 1 << 20;
constexpr int kRecordsPerTransfer = 7;  // START, address, 4 data bytes, STOP

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    std::vector<uint8_t> out;
    out.reserve(size_t(kRecords) * 16);
    sim::I2CBusRecordWriter w(out, I2CRecordBytes(50000000, 600, true));
    for (int i = 0; i < kRecords / kRecordsPerTransfer; ++i) {
      w.Start(50);
      w.Byte(45, 0x50);
      for (int b = 0; b < 4; ++b) w.Byte(45, uint8_t(i + b), b == 3);
      w.Stop(20);
    }
    return out;
  }();
  return stream;
}

void Report(benchmark::State& state, qint64 rows) {
  const int64_t records = int64_t(Stream().size() / 16);
  state.counters["records/s"] =
      benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_I2CModuleFeed(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  qint64 rows = 0;
  for (auto _ : state) {
    PAProtocolContext context;
    context.SelectProtocol(600);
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
  Report(state, rows);
}

// The framework's loop alone: every record read and its fields extracted,
// one fixed row appended at each STOP.
class BareEngine : public cPAFWData {
 public:
  using cPAFWData::cPAFWData;
  void DecodeRecord() override {
    if (fields.stop) BuildReportRow();
  }
  void BuildReportRow() override {
    row.timeStamp = timePs;
    AddRecord(&row);
  }
  I2CRecordFields fields;
  PAReportRecord row;
};

void BM_FrameworkReadAndAppend(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  qint64 rows = 0;
  for (auto _ : state) {
    PAProtocolContext context;
    context.SelectProtocol(600);
    BareEngine engine(&context);
    engine.fields.Install(engine);
    engine.row.cells[0] = 0;
    engine.row.cells[1] = QStringLiteral("28");
    zQListFileExt<PAReportRecord> main, second;
    QMutex mainMutex, secondMutex;
    engine.SetReportLists(&mainMutex, &secondMutex, &main, &second);
    engine.BeginCapture(kBlockBytes, false, I2CConverterHeaderWords(50000000, 600, true));
    const char* data = reinterpret_cast<const char*>(stream.data());
    for (size_t at = 0; at < stream.size(); at += kBlockBytes) {
      engine.ClearCurrentRecord();
      if (!engine.SetCaptureData(data + at, int(std::min<size_t>(kBlockBytes, stream.size() - at)))) continue;
      for (qint32 r = engine.ReadNextRecord(); r != cPAFWData::kBlockDone; r = engine.ReadNextRecord())
        if (r == cPAFWData::kDataRecord) engine.DecodeRecord();
    }
    engine.EndCapture();
    rows = main.count();
  }
  Report(state, rows);
}

}  // namespace

BENCHMARK(BM_I2CModuleFeed)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FrameworkReadAndAppend)->Unit(benchmark::kMillisecond)->Iterations(2);
