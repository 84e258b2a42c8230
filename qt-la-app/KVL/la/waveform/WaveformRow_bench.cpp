// Cost of one 1920-pixel channel row (column sample table, per-column
// reduction and the stroke into an image) for captures of 1e6, 1e8 and 5e8
// records, zoomed out to the whole capture and zoomed in to one record per
// pixel, in memory and memory-mapped, for a channel that toggles on every
// record beside one that never changes. The baselines in the same run: a
// per-sample renderer that reads every record in view, and memcpy of the
// bytes such a renderer reads.
//
// The 5e8-record stores repeat one physical stretch of 2^24 records (in
// memory or in a mapped file), with time stamps advanced per repetition,
// so that they fit in a few hundred MiB while every read still goes to
// memory or to the mapping.
#include "la/waveform/ColumnSampleTable.h"
#include "la/waveform/LiveWaveBuffer.h"
#include "la/waveform/LogicRowPainter.h"
#include "core/lists/zQListMapFile.h"
#include "core/lists/zQListRAM.h"
#include "device/wfm/WfmDataStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 1920;
constexpr quint64 kPeriodPs = 1000;  // one record per ns
constexpr qint64 kFoldRecords = qint64(1) << 24;
constexpr int kBusy = 0;
constexpr int kQuiet = 9;

QGuiApplication* EnsureApplication() {
  static int argc = 1;
  static char name[] = "kvl_la_benchmarks";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = nullptr;
  if (!app) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(argc, argv);
  }
  return app;
}

// A list of n elements that repeats the first `period` elements of an inner
// list; time stamps gain `stride` per repetition so they keep ascending.
template <typename T>
class FoldedList final : public zQListBase<T> {
 public:
  FoldedList(std::unique_ptr<zQListBase<T>> inner, qint64 n, qint64 period, T stride)
      : inner_(std::move(inner)), period_(period), stride_(stride) {
    this->count_ = n;
  }
  void Clear() override {}
  void Reserve(qint64) override {}
  void append(const T&) override {}
  T* at(qint64 i) override {
    T* p = inner_->at(i % period_);
    if (stride_ == T(0)) return p;
    // Computed elements live in a small ring: callers read them at once.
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

struct Fixture {
  qint64 records = 0;
  bool mapped = false;
  std::unique_ptr<WfmDataStore> store;
  LiveWaveBuffer summaries;
};

// Channel 0 toggles on every record; channel 9 stays low.
template <typename TimeList, typename SampleList>
void Fill(TimeList* times, SampleList* samples, qint64 n) {
  std::vector<quint64> t(1 << 16);
  std::vector<uchar> s(size_t(2) << 16, 0);
  for (qint64 done = 0; done < n;) {
    const int chunk = int(qMin<qint64>(n - done, qint64(t.size())));
    for (int k = 0; k < chunk; ++k) {
      t[size_t(k)] = quint64(done + k) * kPeriodPs;
      s[size_t(2 * k)] = uchar((done + k) & 1);
    }
    times->appendN(t.data(), chunk);
    samples->appendN(s.data(), chunk * 2);
    done += chunk;
  }
}

Fixture* GetFixture(qint64 records, bool mapped) {
  static std::unique_ptr<Fixture> current;
  if (current && current->records == records && current->mapped == mapped) return current.get();
  current.reset();
  auto f = std::make_unique<Fixture>();
  f->records = records;
  f->mapped = mapped;
  f->store = std::make_unique<WfmDataStore>();
  const qint64 physical = qMin(records, kFoldRecords);
  std::unique_ptr<zQListBase<quint64>> times;
  std::unique_ptr<zQListBase<uchar>> samples;
  if (mapped) {
    times = std::make_unique<zQListMapFile<quint64>>(QDir::temp().filePath("kvl_la_bench_t.tmp"));
    samples = std::make_unique<zQListMapFile<uchar>>(QDir::temp().filePath("kvl_la_bench_s.tmp"));
  } else {
    times = std::make_unique<zQListRAM<quint64>>();
    samples = std::make_unique<zQListRAM<uchar>>();
  }
  Fill(times.get(), samples.get(), physical);
  if (mapped && (!times->Map(1) || !samples->Map(1))) return nullptr;
  if (physical == records) {
    f->store->timeStamps = std::move(times);
    f->store->samples = std::move(samples);
  } else {
    f->store->timeStamps = std::make_unique<FoldedList<quint64>>(std::move(times), records, physical,
                                                                 quint64(physical) * kPeriodPs);
    f->store->samples = std::make_unique<FoldedList<uchar>>(std::move(samples), records * 2, physical * 2, uchar(0));
  }
  f->store->SetSampleBits(16);
  // What a stored capture gets: the block summaries.
  f->summaries.Rebuild(f->store.get());
  f->summaries.TakeSnapshot();
  current = std::move(f);
  return current.get();
}

// args: records, mapped, zoomed in, channel.
void BM_ChannelRow(benchmark::State& state) {
  EnsureApplication();
  Fixture* f = GetFixture(state.range(0), state.range(1) != 0);
  if (!f) {
    state.SkipWithError("the mapped store could not be mapped");
    return;
  }
  const bool zoomedIn = state.range(2) != 0;
  const int channel = int(state.range(3));
  const qint64 span = qint64(f->records - 1) * qint64(kPeriodPs);
  const qint64 width = zoomedIn ? qint64(kColumns) * qint64(kPeriodPs) : span;
  const qint64 start = zoomedIn ? span / 2 : 0;
  QImage image(kColumns, 48, QImage::Format_ARGB32);
  CHINFO label;
  std::memset(static_cast<void*>(&label), 0, sizeof(label));
  label.SetChannels(&channel, 1);
  std::vector<qint64> table;
  for (auto _ : state) {
    const qint64 n = f->store->Count();
    ColumnSampleTable::Build(f->store.get(), start, width, kColumns, 0, n - 1, &table, &f->summaries.snapshot());
    WaveDrawContext ctx;
    ctx.store = f->store.get();
    ctx.summary = &f->summaries.snapshot();
    ctx.columnSample = &table;
    ctx.displayStart = start;
    ctx.displayWidth = width;
    ctx.lastTimestamp = span;
    ctx.textMode = 2;
    LogicRowPainter painter(ctx);
    QPainter base(&image);
    QPainter overlay(&image);
    painter.DrawChannelRow(&base, &overlay, label, 0, 0, kColumns, 46, Qt::yellow);
    benchmark::DoNotOptimize(image.constBits());
  }
  label.FreeChannels();
  state.SetLabel(QString("%1 records %2 %3 %4")
                     .arg(f->records)
                     .arg(f->mapped ? "mapped" : "RAM")
                     .arg(zoomedIn ? "zoomed in" : "zoomed out")
                     .arg(channel == kBusy ? "busy" : "quiet")
                     .toStdString());
}

// Baseline: a renderer that looks at every record in view.
void BM_PerSampleBaseline(benchmark::State& state) {
  Fixture* f = GetFixture(state.range(0), false);
  const qint64 n = f->store->Count();
  for (auto _ : state) {
    int changes = 0;
    int previous = *f->store->samples->at(0) & 1;
    for (qint64 i = 1; i < n; ++i) {
      const int bit = *f->store->samples->at(i * 2) & 1;
      changes += bit != previous;
      previous = bit;
    }
    benchmark::DoNotOptimize(changes);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Baseline: copying the sample bytes of the whole capture once.
void BM_MemcpyBaseline(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * 2;
  std::vector<uchar> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * qint64(bytes));
}

void RowArguments(benchmark::internal::Benchmark* b) {
  for (qint64 records : {qint64(1000000), qint64(100000000), qint64(500000000)}) {
    for (int mapped : {0, 1}) {
      for (int zoomedIn : {0, 1}) {
        for (int channel : {kBusy, kQuiet}) b->Args({records, mapped, zoomedIn, channel});
      }
    }
  }
}

BENCHMARK(BM_ChannelRow)->Apply(RowArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerSampleBaseline)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);

}  // namespace
