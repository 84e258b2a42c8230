// Drawing and appending of a chart series. Draw of a 10^8-point series into
// 1000 pixels (zoomed out: whole blocks fold from their summaries; zoomed
// in: a few blocks are read) beside one sequential read of the series file,
// and AppendPoint beside memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "widgets/benchmarks/BenchApplication.h"
#include "widgets/graphic/ZqGraphicSeries.h"

namespace {

constexpr quint64 kLongSeries = 100000000;  // 10^8 points, 1.6 GB of file

struct LongSeries {
  QTemporaryDir dir;
  std::unique_ptr<ZqGraphicSeries> series;
  LongSeries() {
    EnsureBenchApplication();
    series.reset(new ZqGraphicSeries("bench", dir.path() + "/"));
    for (quint64 i = 0; i < kLongSeries; ++i) series->AppendPoint({i * 10, double(i % 1000) - 500});
  }
};

LongSeries& Long() {
  static LongSeries series;
  return series;
}

// With a pen: what a view pays. Without one: the series' own part (blocks
// read, columns built), apart from the toolkit's line drawing.
void DrawWindow(benchmark::State& state, quint64 xStart, quint64 xEnd, const QPen& pen = QPen(Qt::white, 1)) {
  ZqGraphicSeries& series = *Long().series;
  QImage image(1000, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(pen);
    series.SetWindow(xStart, xEnd, -600, 600);
    series.Draw(&painter, 0, 0, 1000, 400);
  }
}

void BM_DrawZoomedOut(benchmark::State& state) { DrawWindow(state, 0, kLongSeries * 10); }

void BM_DrawZoomedIn(benchmark::State& state) {
  // 100 000 points from the middle: about 25 blocks read.
  DrawWindow(state, kLongSeries * 5, kLongSeries * 5 + 1000000);
}

void BM_DrawZoomedOutWithoutPen(benchmark::State& state) {
  DrawWindow(state, 0, kLongSeries * 10, Qt::NoPen);
}

void BM_DrawZoomedInWithoutPen(benchmark::State& state) {
  DrawWindow(state, kLongSeries * 5, kLongSeries * 5 + 1000000, Qt::NoPen);
}

void BM_SequentialReadOfTheSeriesFile(benchmark::State& state) {
  QFile file(Long().series->FilePath());
  file.open(QIODevice::ReadOnly);
  std::vector<char> block(ZqGraphicSeries::kBlockBytes);
  qint64 bytes = 0;
  for (auto _ : state) {
    file.seek(0);
    while (file.read(block.data(), qint64(block.size())) > 0) bytes += qint64(block.size());
  }
  state.SetBytesProcessed(bytes);
}

constexpr int kAppendPoints = 1 << 22;

void BM_AppendPoint(benchmark::State& state) {
  EnsureBenchApplication();
  QTemporaryDir dir;
  for (auto _ : state) {
    ZqGraphicSeries series("append", dir.path() + "/");
    for (int i = 0; i < kAppendPoints; ++i) series.AppendPoint({quint64(i), double(i)});
  }
  state.SetItemsProcessed(state.iterations() * kAppendPoints);
  state.SetBytesProcessed(state.iterations() * kAppendPoints * GraphicPoint::kSize);
}

void BM_MemcpyOfThePoints(benchmark::State& state) {
  std::vector<GraphicPoint> from(kAppendPoints), to(kAppendPoints);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(GraphicPoint));
    benchmark::DoNotOptimize(to.data());
  }
  state.SetItemsProcessed(state.iterations() * kAppendPoints);
  state.SetBytesProcessed(state.iterations() * kAppendPoints * GraphicPoint::kSize);
}

BENCHMARK(BM_DrawZoomedOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZoomedOutWithoutPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZoomedInWithoutPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadOfTheSeriesFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfThePoints)->Unit(benchmark::kMillisecond);

}  // namespace
