// One scroll step of the report table view over 10^3 and 10^7 source rows:
// the view lays out only the rows on screen, so the cost must not follow
// the row count.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>

#include "widgets/ZqTableView.h"
#include "widgets/benchmarks/BenchApplication.h"

namespace {

class CountingModel : public QAbstractTableModel {
 public:
  explicit CountingModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return rows_; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return QVariant();
    return QString::number(qint64(index.row()) * 4 + index.column());
  }

 private:
  int rows_;
};

void BM_ScrollStep(benchmark::State& state) {
  EnsureBenchApplication();
  CountingModel model(int(state.range(0)));
  ZqTableView view;
  view.resize(800, 600);
  view.show();
  view.SetTable(&model);
  QApplication::processEvents();
  int value = 0;
  for (auto _ : state) {
    value = (value + 1) % 1000;
    view.scrollBar()->setValue(value);
    view.repaint();
  }
}

BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

}  // namespace
