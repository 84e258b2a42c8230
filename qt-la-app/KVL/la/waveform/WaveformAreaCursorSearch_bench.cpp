// Cursor searches over 1e8 records of 16 channels in memory: channel 1
// changes in every record while channel 0 stays low until a single high
// pulse at the very end, so the edge search (rising edge of channel 0), the
// value search (channel 0 at 1) and the pulse search (a high pulse of
// channel 0 longer than 0 ps) each read every record once. Throughput is
// in records per second.
//
// The baseline, BM_SearchMemcmpBaseline, walks the same sample records and
// compares each with memcmp against a fixed value: the floor for looking at
// every record at all through the store's accessors.
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr qint64 kSearchRecords = 100000000;

void EnsureSearchApplication() {
  static int argc = 1;
  static char name[] = "kvl_la_benchmarks";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
}

// One area for all the searches, its store filled once.
WaveformArea* SearchArea() {
  static WaveformArea* area = [] {
    EnsureSearchApplication();
    static FakePageLink link;
    auto* a = new WaveformArea(1, 16, 4);
    a->SetPageLink(&link);
    a->resize(1920, 1080);
    a->onAddDefaultLabel(false);  // channel 0
    a->ReallocateWfmList(false);
    WfmDataStore* s = a->DataStore();
    s->SetSampleBits(16);
    s->timeStamps->Reserve(kSearchRecords);
    s->samples->Reserve(kSearchRecords * 2);
    uchar v[2] = {0, 0};
    for (qint64 i = 0; i < kSearchRecords; ++i) {
      v[0] = uchar((i & 1) << 1);
      if (i == kSearchRecords - 3) v[0] |= 1;  // the pulse
      s->AppendSample(quint64(i) * 1000, v, 2);
    }
    a->onStopCaptureEx(false);
    return a;
  }();
  return area;
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
  state.counters["records_per_s"] =
      benchmark::Counter(double(kSearchRecords), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SearchMemcmpBaseline(benchmark::State& state) {
  WfmDataStore* s = SearchArea()->DataStore();
  const uchar wanted[2] = {1, 0};
  for (auto _ : state) {
    qint64 found = -1;
    for (qint64 i = 0; i < kSearchRecords; ++i) {
      if (std::memcmp(s->SampleAt(i), wanted, 2) == 0) {
        found = i;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state);
}

void BM_EdgeSearch(benchmark::State& state) {
  WaveformArea* a = SearchArea();
  for (auto _ : state) {
    a->Cursors()->enabled[0] = true;
    a->Cursors()->time[0] = 0;
    a->onCursorMoveByEdge(0, 1, 1, true, 0, 1, 0);
    if (!a->GetCursorMoveResult()) state.SkipWithError("edge not found");
  }
  Report(state);
}

void BM_ValueSearch(benchmark::State& state) {
  WaveformArea* a = SearchArea();
  for (auto _ : state) {
    a->Cursors()->time[0] = 0;
    a->onCursorMoveByValueMatch(0, 1, 1, true, 0, 1, 1);
    if (!a->GetCursorMoveResult()) state.SkipWithError("value not found");
  }
  Report(state);
}

void BM_PulseSearch(benchmark::State& state) {
  WaveformArea* a = SearchArea();
  for (auto _ : state) {
    a->Cursors()->time[0] = 0;
    a->onCursorMoveByPulseWidth(0, 1, 1, true, 0, 0, 0, 0, 0);
    if (!a->GetCursorMoveResult()) state.SkipWithError("pulse not found");
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_SearchMemcmpBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EdgeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValueSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PulseSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
