// Append and read throughput of the paged report list with real report
// rows, beside a std::vector of the same rows as the baseline.
#include "pa/PAReportRecord.h"
#include "core/lists/zQListFileExt.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr qint64 kRows = 1 << 19;  // 512 Ki rows, 256 pages

PAReportRecord Row(qint64 i) {
  PAReportRecord row;
  row.timeStamp = quint64(i) * 1250;
  row.flags = 15;
  row.cells[0] = QVariant(qint32(i & 1));
  row.cells[1] = QVariant(quint64(0x50 + (i & 0x0F)));
  row.cells[2] = QVariant(QByteArray("\x02\x12\xAB\x00\x00", 5));
  row.cells[3] = QVariant(QStringLiteral("ACK"));
  return row;
}

void BM_VectorAppendRows(benchmark::State& state) {
  const PAReportRecord row = Row(1);
  for (auto _ : state) {
    std::vector<PAReportRecord> v;
    for (qint64 i = 0; i < kRows; ++i) v.push_back(row);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReportListAppend(benchmark::State& state) {
  const PAReportRecord row = Row(1);
  for (auto _ : state) {
    zQListFileExt<PAReportRecord> list;
    for (qint64 i = 0; i < kRows; ++i) list.append(row);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

zQListFileExt<PAReportRecord>& Filled() {
  static zQListFileExt<PAReportRecord> list;  // its temporary file goes at exit
  static const bool filled = [] {
    for (qint64 i = 0; i < kRows; ++i) list.append(Row(i));
    return true;
  }();
  Q_UNUSED(filled);
  return list;
}

void BM_ReportListSequentialRead(benchmark::State& state) {
  auto& list = Filled();
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i = 0; i < kRows; ++i) sum += list.at(i)->timeStamp;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReportListRandomRead(benchmark::State& state) {
  auto& list = Filled();
  std::mt19937_64 random(3);
  std::vector<qint64> indexes(4096);
  for (auto& i : indexes) i = qint64(random() % kRows);
  for (auto _ : state) {
    quint64 sum = 0;
    for (qint64 i : indexes) sum += list.at(i)->timeStamp;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * qint64(indexes.size()));
}

void BM_ReportListSearch(benchmark::State& state) {
  auto& list = Filled();
  PAReportRecord pattern;
  pattern.cells[0] = QStringLiteral("no such text");
  for (auto _ : state) benchmark::DoNotOptimize(list.indexOf(pattern, 0));
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_VectorAppendRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListRandomRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListSearch)->Unit(benchmark::kMillisecond);
