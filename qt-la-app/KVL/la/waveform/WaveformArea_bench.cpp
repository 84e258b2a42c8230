// A whole waveform area of 1920 x 1080 pixels as the user sees it while
// scrolling: 16 busy channel rows (every channel changes in every pixel
// column) and two decode rows full of packets, repainted after each one-pixel
// scroll, so the rows are drawn anew every time (BM_WaveformAreaScroll), and
// repainted with only the cursor moved (BM_WaveformAreaCursorMove). The
// capture holds 1e8 records of 16 channels (one stretch of 2^22 records
// repeated, see BM_ChannelRow's store); the view spans the whole capture
// (zoomed out) or 40 records per pixel column (zoomed in).
//
// The baseline, BM_AreaStrokesBaseline, draws as many strokes as the rows
// need (two per busy column: the edge and the step to the next column) into
// an image of the same size with one QPainter::drawLines call: the floor for
// drawing them at all. `times_baseline` on the area's lines is the ratio.
#include "core/lists/zQListRAM.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QApplication>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kChannels = 16;
constexpr qint64 kRecords = 100000000;
constexpr qint64 kPhysical = qint64(1) << 22;
constexpr quint64 kPeriodPs = 1000;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "kvl_la_benchmarks";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
}

// n elements that repeat the first `period` of an inner list; time stamps
// gain `stride` per repetition.
template <typename T>
class RepeatedList final : public zQListBase<T> {
 public:
  RepeatedList(std::unique_ptr<zQListBase<T>> inner, qint64 n, qint64 period, T stride)
      : inner_(std::move(inner)), period_(period), stride_(stride) {
    this->count_ = n;
  }
  void Clear() override {}
  void Reserve(qint64) override {}
  void append(const T&) override {}
  T* at(qint64 i) override {
    T* p = inner_->at(i % period_);
    if (stride_ == T(0)) return p;
    T& slot = ring_[ringPos_++ & 15];
    slot = *p + T(i / period_) * stride_;
    return &slot;
  }

 private:
  std::unique_ptr<zQListBase<T>> inner_;
  qint64 period_;
  T stride_;
  T ring_[16] = {};
  unsigned ringPos_ = 0;
};

// The test decoder with the visible results found by search, as a real
// decoder's result lists give them.
class BenchDecoder final : public FakeWaveformDecoder {
 public:
  bool VisibleRange(quint64 from, quint64 to, uint* first, uint* last) override {
    if (times.empty()) return false;
    auto a = std::upper_bound(times.begin(), times.end(), from);
    auto b = std::upper_bound(times.begin(), times.end(), to);
    *first = uint(a == times.begin() ? 0 : a - times.begin() - 1);
    *last = uint(b == times.end() ? times.size() - 1 : b - times.begin());
    return true;
  }
};

// Many short packets: one result every 25 records, so zoomed out many fall
// into each pixel column and zoomed in a packet spans a few columns.
FakeWaveformDecoder* MakeDecoder() {
  auto* d = new BenchDecoder;
  std::vector<quint64> times;
  QStringList texts;
  for (qint64 t = 0; t < kRecords * qint64(kPeriodPs); t += 25 * qint64(kPeriodPs)) {
    times.push_back(quint64(t));
    texts << QString("0x%1").arg(int(times.size() & 0xFF), 2, 16, QChar('0'));
  }
  d->SetResults(times, texts);
  return d;
}

struct AreaFixture {
  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
};

AreaFixture& Fixture() {
  static std::unique_ptr<AreaFixture> f;
  if (f) return *f;
  EnsureApplication();
  f = std::make_unique<AreaFixture>();
  f->area = std::make_unique<WaveformArea>(1, kChannels, 4);
  WaveformArea& area = *f->area;
  area.SetPageLink(&f->link);
  area.resize(kWidth, kHeight);
  area.RecalcLayout(true);
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "I2C";
  catalogue.displayNames << "I2C";
  catalogue.libraryPaths << "/nonexistent/I2C.so";
  catalogue.createHandler = [] { return MakeDecoder(); };
  area.SetDecoderCatalogue(catalogue);

  area.ReallocateWfmList(false);
  WfmDataStore* s = area.DataStore();
  s->SetSampleBits(16);
  // Channel c toggles every c + 1 records.
  auto times = std::make_unique<zQListRAM<quint64>>();
  auto samples = std::make_unique<zQListRAM<uchar>>();
  quint16 v = 0;
  for (qint64 i = 0; i < kPhysical; ++i) {
    for (int c = 0; c < kChannels; ++c)
      if (i % (c + 1) == 0) v ^= quint16(1u << c);
    times->append(quint64(i) * kPeriodPs);
    samples->append(uchar(v & 0xFF));
    samples->append(uchar(v >> 8));
  }
  s->timeStamps = std::make_unique<RepeatedList<quint64>>(std::move(times), kRecords, kPhysical,
                                                          quint64(kPhysical) * kPeriodPs);
  s->samples =
      std::make_unique<RepeatedList<uchar>>(std::move(samples), kRecords * 2, kPhysical * 2, uchar(0));
  area.OnCaptureStored();

  for (int c = 0; c < kChannels; ++c) area.AddChannelLabel(QString("D%1").arg(c), c);
  for (int k = 0; k < 2; ++k) {
    const int row = area.AddProtocolLabel(QString("I2C%1").arg(k + 1), "I2C");
    area.Label(row)->flags &= ~CHINFO::kFlagExpanded;
  }
  area.StartDecode(-1);
  area.onDecodeProgressUpdate(1000, 6);
  // Rows share the height so that all 18 are on screen.
  const int rowHeight = area.Layout().waveform.height() / area.LabelCount() - 1;
  for (int r = 0; r < area.LabelCount(); ++r) area.Label(r)->height = rowHeight;
  area.RecalcLayout(true);
  return *f;
}

qint64 ViewWidth(bool zoomedIn) {
  return zoomedIn ? qint64(kWidth) * 40 * qint64(kPeriodPs) : (kRecords - 1) * qint64(kPeriodPs);
}

// Two strokes per pixel column of each of the 18 rows, in one drawLines
// call into a plain ARGB32 image (the format Qt strokes unclipped lines
// fastest into).
class StrokesBaseline {
 public:
  StrokesBaseline() : image_(kWidth, kHeight, QImage::Format_ARGB32) {
    const int rows = 18;
    const int rowHeight = kHeight / rows;
    for (int r = 0; r < rows; ++r) {
      const int top = r * rowHeight + 2, bottom = (r + 1) * rowHeight - 3;
      for (int x = 0; x + 1 < kWidth; ++x) {
        const int y = (x & 1) ? top : bottom;
        lines_.emplace_back(x, bottom, x, top);
        lines_.emplace_back(x, y, x + 1, y);
      }
    }
  }
  void Draw() {
    image_.fill(Qt::black);
    QPainter p(&image_);
    p.setPen(QPen(Qt::yellow, 1));
    p.drawLines(lines_.data(), int(lines_.size()));
    p.end();
    benchmark::DoNotOptimize(image_.constBits());
  }
  size_t Strokes() const { return lines_.size(); }

 private:
  QImage image_;
  std::vector<QLine> lines_;
};

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_AreaStrokesBaseline(benchmark::State& state) {
  EnsureApplication();
  StrokesBaseline baseline;
  for (auto _ : state) baseline.Draw();
  state.counters["strokes"] = double(baseline.Strokes());
}

// The area's frames, with the baseline drawn between them (outside the
// timing) so that both see the same load: `times_baseline` is the ratio of
// their summed times.
void BM_WaveformAreaScroll(benchmark::State& state) {
  AreaFixture& f = Fixture();
  WaveformArea& area = *f.area;
  if (area.LabelCount() != kChannels + 2) {
    state.SkipWithError("the area does not hold the 18 rows");
    return;
  }
  const bool zoomedIn = state.range(0) != 0;
  const qint64 width = ViewWidth(zoomedIn);
  const qint64 start = zoomedIn ? kRecords / 2 * qint64(kPeriodPs) : 0;
  const qint64 pixel = width / area.Layout().waveform.width();
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  StrokesBaseline baseline;
  const int rendersBefore = area.RowRenderCount();
  int k = 0;
  double areaSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    // Zoomed out the view already spans the capture: narrow it by a pixel
    // instead of moving it.
    auto t = std::chrono::steady_clock::now();
    if (zoomedIn)
      area.SetDisplayRange(start + (k & 1) * pixel, width);
    else
      area.SetDisplayRange(start, width - (k & 1) * pixel);
    ++k;
    area.render(&image);
    benchmark::DoNotOptimize(image.constBits());
    areaSeconds += Since(t);
    state.PauseTiming();
    t = std::chrono::steady_clock::now();
    baseline.Draw();
    baselineSeconds += Since(t);
    state.ResumeTiming();
  }
  if (area.RowRenderCount() - rendersBefore < int(state.iterations()))
    state.SkipWithError("the rows were not drawn anew on every scroll");
  state.counters["frames_per_second"] = double(state.iterations()) / areaSeconds;
  state.counters["times_baseline"] = areaSeconds / baselineSeconds;
  state.SetLabel(zoomedIn ? "zoomed in" : "zoomed out");
}

void BM_WaveformAreaCursorMove(benchmark::State& state) {
  AreaFixture& f = Fixture();
  WaveformArea& area = *f.area;
  area.SetDisplayRange(0, ViewWidth(false));
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  area.render(&image);
  StrokesBaseline baseline;
  const int rendersBefore = area.RowRenderCount();
  qint64 t = 0;
  double areaSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    t += ViewWidth(false) / 1000;
    area.Cursors()->time[0] = t % ViewWidth(false);
    area.update();
    area.render(&image);
    benchmark::DoNotOptimize(image.constBits());
    areaSeconds += Since(started);
    state.PauseTiming();
    started = std::chrono::steady_clock::now();
    baseline.Draw();
    baselineSeconds += Since(started);
    state.ResumeTiming();
  }
  state.counters["row_renders"] = double(area.RowRenderCount() - rendersBefore);
  state.counters["times_baseline"] = areaSeconds / baselineSeconds;
}

}  // namespace

BENCHMARK(BM_AreaStrokesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveformAreaScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveformAreaCursorMove)->Unit(benchmark::kMillisecond)->UseRealTime();
