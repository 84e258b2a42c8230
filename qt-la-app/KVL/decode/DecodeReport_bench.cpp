// Reading and saving decode reports of millions of rows, and the window
// query of the waveform area over a million decoded items; each beside a
// baseline in the same run (a plain line count, a plain write of the same
// bytes, a binary search over a vector).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <vector>

#include "decode/LaDecodeHandler.h"
#include "decode/LaDecodeReport.h"
#include "decode/ReportRange.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

// n rows as the I2C decoder writes them.
QByteArray ReportText(qint64 rows) {
  QByteArray text = "||000000FFFFFF0000FF00FFFF||Clock,Status,Address,D0,D1,Information\r\n";
  text.reserve(int(qMin<qint64>(rows * 48 + 100, INT32_MAX - 64)));
  char line[96];
  for (qint64 r = 0; r < rows && text.size() < INT32_MAX - 200; ++r) {
    const int n = std::snprintf(
        line, sizeof line, "|@0101010101|@%lld,\"Start\",\"A0\",\"%02X\",\"%02X\",\"a\\,b\"\r\n",
        static_cast<long long>(r * 25), unsigned(r & 0xFF), unsigned((r >> 8) & 0xFF));
    text.append(line, n);
  }
  return text;
}

const QByteArray& Text(qint64 rows) {
  static qint64 made = -1;
  static QByteArray text;
  if (made != rows) {
    text = ReportText(rows);
    made = rows;
  }
  return text;
}

void LoadReport(benchmark::State& state) {
  const QByteArray& text = Text(state.range(0));
  LaDecodeReport report;
  for (auto _ : state) {
    report.LoadReport(text, true, 20000, 0);
    benchmark::DoNotOptimize(report.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadReport)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void CountLinesBaseline(benchmark::State& state) {
  const QByteArray& text = Text(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CountLinesBaseline)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void SaveCsv(benchmark::State& state) {
  const QByteArray& text = Text(state.range(0));
  LaDecodeReport report;
  report.LoadReport(text, true, 20000, 0);
  QTemporaryDir folder;
  ReportRange range;
  for (auto _ : state) {
    double progress = 0;
    benchmark::DoNotOptimize(report.SaveCsv(folder.path() + "/r.csv", &range, &progress));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveCsv)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void WriteBytesBaseline(benchmark::State& state) {
  const QByteArray& text = Text(state.range(0));
  QTemporaryDir folder;
  for (auto _ : state) {
    QFile file(folder.path() + "/raw.txt");
    file.open(QIODevice::WriteOnly);
    for (int at = 0; at < text.size(); at += 4096)
      file.write(text.constData() + at, qMin(4096, text.size() - at));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WriteBytesBaseline)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// A window of 20 items moving over 10^6 decoded items (the test decoder's
// one item per change of a capture of 10^6 records).
void ItemsInWindow(benchmark::State& state) {
  static SyntheticCapture capture;
  if (capture.RecordCount() == 0) SyntheticCapture::Clock(capture, 1000000, 10000);
  std::vector<DecodeLabel> labels(1);
  labels[0].kind = DecodeLabel::DecoderRow;
  LaDecodeHandler handler;
  QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler, &LaDecodeHandler::onThreadFinished,
                   Qt::DirectConnection);
  handler.SetChannelInfo(labels.data(), 1, 0);
  handler.SetWaveData(&capture, nullptr, false, 100000000, 0, 0);
  handler.LoadPlugin(QStringLiteral(QRX_TEST_PLUGIN_DIR "/ZqTestFull64.so"));
  handler.ApplyDefaultSettings();
  if (!handler.StartDecode()) {
    state.SkipWithError("no decode");
    return;
  }
  while (handler.IsBusy()) QThread::msleep(1);
  if (!handler.HasResults()) {
    state.SkipWithError("no results");
    return;
  }
  qint64 start = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(handler.ItemsInWindow(start, start + 20 * 10000).size());
    start = (start + 7919 * 10000) % (999000LL * 10000);
  }
  state.counters["items"] = double(handler.ResultCount());
}
BENCHMARK(ItemsInWindow);

void BinarySearchBaseline(benchmark::State& state) {
  std::vector<quint64> positions(1000000);
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
  quint64 key = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::lower_bound(positions.begin(), positions.end(), key));
    key = (key + 7919) % 999000;
  }
}
BENCHMARK(BinarySearchBaseline);

}  // namespace
