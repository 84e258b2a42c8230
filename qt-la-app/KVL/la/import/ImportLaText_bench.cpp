// Import speed of the separated digital text reader: a 10^7-line file of
// eight channels (a new random level on every line) read into a page file,
// in lines per second, beside sigrok-cli reading the same file with its CSV
// input into its null output.
// Run: build/benchmarks/kvl_la_benchmarks --benchmark_filter=LaText
// (QRX_IMPORT_BENCH_LINES changes the line count).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>
#include <string>

#include "la/import/DsoChannelSetting.h"
#include "la/import/ImportReaders.h"
#include "la/import/cImportConverter.h"

namespace {

qint64 Lines() {
  const QByteArray env = qgetenv("QRX_IMPORT_BENCH_LINES");
  return env.isEmpty() ? 10000000 : env.toLongLong();
}

// The file, written once for both benchmarks.
const QString& TextFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath("bench.csv");
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    std::mt19937 random(45);
    QByteArray block = "D0,D1,D2,D3,D4,D5,D6,D7\n";
    for (qint64 i = 0; i < Lines(); ++i) {
      const unsigned bits = random();
      for (int c = 0; c < 8; ++c) {
        block += char('0' + ((bits >> c) & 1));
        block += c == 7 ? '\n' : ',';
      }
      if (block.size() > (1 << 20)) {
        f.write(block);
        block.clear();
      }
    }
    f.write(block);
    return p;
  }();
  return path;
}

void BM_ImportLaText(benchmark::State& state) {
  const QString source = TextFile();
  if (source.isEmpty()) {
    state.SkipWithError("cannot write the text file");
    return;
  }
  DsoChannelSetting settings;
  settings.rateRefColumn = -1;
  settings.intervalPs = 1000000;
  for (auto _ : state) {
    cImportConverter converter(45);
    if (!ReadLaText(converter, source, source + ".KWF", settings)) state.SkipWithError("import failed");
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(double(Lines()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportLaText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SigrokCliCsvToNull(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  const std::string command = "sigrok-cli -I csv:column_formats=*l:header=true:samplerate=1000000 -i '" +
                              TextFile().toStdString() + "' -O null >/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  state.counters["lines_per_second"] =
      benchmark::Counter(double(Lines()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokCliCsvToNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
