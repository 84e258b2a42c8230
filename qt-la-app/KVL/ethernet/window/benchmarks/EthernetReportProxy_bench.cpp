// Sorting and filtering a million packet rows through the report's proxy,
// with cells built on every call as the window does, beside std::sort of
// the same keys.

#include "ethernet/window/EthRptCell.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1000000;

struct Rows {
  std::vector<int64_t> length;
  std::vector<QString> protocol;
  Rows() {
    std::mt19937 random(7);
    const QString names[] = {QStringLiteral("UDP"), QStringLiteral("TCP"), QStringLiteral("ARP"),
                             QStringLiteral("SOME/IP"), QStringLiteral("AVTP")};
    for (int i = 0; i < kRows; ++i) {
      length.push_back(60 + int64_t(random() % 1454));
      protocol.push_back(names[random() % 5]);
    }
  }
};

const Rows& TheRows() {
  static const Rows rows;
  return rows;
}

void MakeModel(EthernetReportTableModel& model) {
  const Rows& rows = TheRows();
  model.SetRowCountFunction([] { return kRows; });
  model.AddColumn(
      QStringLiteral("Protocol"), [&rows](int r) { return MakeTextCell(rows.protocol[r]); }, false);
  model.AddColumn(
      QStringLiteral("Length"), [&rows](int r) { return MakeNumberCell(rows.length[r]); }, true);
}

void BM_ProxySortByLength(benchmark::State& state) {
  EthernetReportTableModel model;
  MakeModel(model);
  EthernetReportFilterProxy proxy;
  proxy.setSourceModel(&model);
  for (auto _ : state) {
    proxy.sort(-1);
    proxy.sort(1, Qt::AscendingOrder);
    benchmark::DoNotOptimize(proxy.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ProxySortByLength)->Unit(benchmark::kMillisecond);

void BM_ProxyTextFilter(benchmark::State& state) {
  EthernetReportTableModel model;
  MakeModel(model);
  EthernetReportFilterProxy proxy;
  proxy.setSourceModel(&model);
  bool toggle = false;
  for (auto _ : state) {
    toggle = !toggle;
    proxy.SetTextFilter(toggle ? QStringLiteral("some/ip") : QStringLiteral("avtp"), false);
    benchmark::DoNotOptimize(proxy.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ProxyTextFilter)->Unit(benchmark::kMillisecond);

// The baseline: an index vector sorted by the same keys.
void BM_StdSortOfTheKeys(benchmark::State& state) {
  const Rows& rows = TheRows();
  std::vector<int> order(kRows);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&rows](int a, int b) { return rows.length[a] < rows.length[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StdSortOfTheKeys)->Unit(benchmark::kMillisecond);

}  // namespace
