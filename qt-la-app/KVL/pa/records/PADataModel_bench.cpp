// FindRowByTime over a report list of 5e7 rows (paged to disk), beside a
// binary search in an in-memory vector of the same times.
#include "pa/records/PADataModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr qint64 kRows = 50000000;

zQListFileExt<PAReportRecord>& List() {
  static zQListFileExt<PAReportRecord> list;  // its temporary file goes at exit
  static const bool filled = [] {
    PAReportRecord row;
    for (qint64 i = 0; i < kRows; ++i) {
      row.timeStamp = quint64(i) * 1000;
      list.append(row);
    }
    return true;
  }();
  Q_UNUSED(filled);
  return list;
}

std::vector<quint64> Targets() {
  std::mt19937_64 random(5);
  std::vector<quint64> targets(1024);
  for (quint64& t : targets) t = random() % (quint64(kRows) * 1000);
  return targets;
}

void BM_FindRowByTime(benchmark::State& state) {
  PADataModel model(nullptr, nullptr, &List(), 0);
  const std::vector<quint64> targets = Targets();
  for (auto _ : state) {
    for (quint64 t : targets) benchmark::DoNotOptimize(model.FindRowByTime(t));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(targets.size()));
}

void BM_VectorSearch(benchmark::State& state) {
  std::vector<quint64> times(static_cast<size_t>(kRows));
  for (qint64 i = 0; i < kRows; ++i) times[size_t(i)] = quint64(i) * 1000;
  const std::vector<quint64> targets = Targets();
  for (auto _ : state) {
    for (quint64 t : targets) benchmark::DoNotOptimize(std::upper_bound(times.begin(), times.end(), t));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(targets.size()));
}

}  // namespace

BENCHMARK(BM_FindRowByTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorSearch)->Unit(benchmark::kMicrosecond);
