// Cells per second of the advanced search over a report table, plain text
// and regular expression, beside reading every cell without matching.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

#include "decode/AdvSearchThread.h"
#include "decode/SearchCriteria.h"
#include "decode/SearchSource.h"

namespace {

constexpr int kRows = 200000;
constexpr int kColumns = 5;

class Table final : public SearchSource {
 public:
  Table() {
    for (int i = 0; i < 4096; ++i)
      texts_ << QString("%1 ADDR 0x%2 DATA").arg(i).arg(i * 7, 4, 16, QChar('0'));
  }
  qint64 RowCount() const override { return kRows; }
  int ColumnCount() const override { return kColumns; }
  bool CellText(qint64 row, int column, QString* text) const override {
    *text = texts_[int((row * kColumns + column) & 4095)];
    return true;
  }
  QString ColumnTitle(int) const override { return QString(); }
  bool RowTime(qint64 row, quint64* ps) const override {
    *ps = quint64(row);
    return true;
  }

 private:
  QStringList texts_;
};

void Search(benchmark::State& state, int flags, const char* text) {
  // The scan reads the Options (multicore evaluation), which need the
  // application's folders.
  static int argc = 1;
  static char name[] = "AdvSearch_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  auto table = std::make_shared<Table>();
  SearchCriteria criteria;
  criteria.SetDefaults();
  criteria.flags = flags | SearchCriteria::kOneColumn;
  criteria.SetText(text);
  for (auto _ : state) {
    std::atomic<bool> stop{false}, end{false};
    AdvSearchThread thread(&stop, &end, table, 0, 0, true);
    thread.Setup(criteria, false, false);
    thread.start();
    thread.wait();
    benchmark::DoNotOptimize(thread.TakeResults().size());
  }
  state.SetItemsProcessed(state.iterations() * qint64(kRows) * kColumns);
}

void BM_ReadCellsOnly(benchmark::State& state) {
  Table table;
  for (auto _ : state) {
    qint64 length = 0;
    QString text;
    for (qint64 r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        table.CellText(r, c, &text);
        length += text.size();
      }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * qint64(kRows) * kColumns);
}

void BM_SearchPlainText(benchmark::State& state) {
  Search(state, SearchCriteria::kCaseInsensitive, "0x0abc");
}
void BM_SearchRegularExpression(benchmark::State& state) {
  Search(state, SearchCriteria::kCaseInsensitive | SearchCriteria::kRegExp, "0x0a[0-9a-f]c");
}

}  // namespace

BENCHMARK(BM_ReadCellsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchPlainText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchRegularExpression)->Unit(benchmark::kMillisecond)->UseRealTime();
