// Saving a decode report through the report save dispatch (whole and in
// numbered parts) in rows per second, beside one plain fwrite of text of
// the same size.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "decode/LaDecodeReport.h"
#include "la/files/LaReportWriters.h"
#include "la/files/LaRptSaveThread.h"

namespace {

QByteArray ReportText(qint64 rows) {
  QByteArray text = "||000000FFFFFF0000FF00FFFF||Clock,Status,Address,D0,D1\r\n";
  char line[96];
  for (qint64 r = 0; r < rows; ++r) {
    const int n =
        std::snprintf(line, sizeof line, "|@0101010101|@%lld,\"Start\",\"A0\",\"%02X\",\"%02X\"\r\n",
                      static_cast<long long>(r * 25), unsigned(r & 0xFF), unsigned((r >> 8) & 0xFF));
    text.append(line, n);
  }
  return text;
}

LaDecodeReport& Report(qint64 rows) {
  static LaDecodeReport report;
  static qint64 loaded = -1;
  if (loaded != rows) {
    report.LoadReport(ReportText(rows), true, 20000, 0);
    loaded = rows;
  }
  return report;
}

void SaveDecodeReport(benchmark::State& state) {
  QTemporaryDir dir;
  LaDecodeReport& report = Report(state.range(0));
  cPASaveCSVDat options;
  options.strFileName = dir.filePath("report.csv");
  options.bSaveSplit = state.range(1) != 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    int status = 0;
    benchmark::DoNotOptimize(
        LaRptSaveThread::SaveReportNow(LaReportWriters::Decode, &report, options, &status, nullptr));
    bytes = QFile(options.bSaveSplit ? dir.filePath("report_0.csv") : options.strFileName).size();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(SaveDecodeReport)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// The same amount of report text (rows of the size the writer produces)
// with one fwrite.
void FwriteBaseline(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray text = ReportText(state.range(0));
  const QByteArray path = dir.filePath("plain.csv").toLocal8Bit();
  for (auto _ : state) {
    FILE* f = std::fopen(path.constData(), "wb");
    std::fwrite(text.constData(), 1, size_t(text.size()), f);
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FwriteBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
