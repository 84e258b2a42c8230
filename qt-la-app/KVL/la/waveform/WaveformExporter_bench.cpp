// MB/s of the transition text, binary and VCD exports over a capture of
// 10^8 records, beside one plain fwrite of the same bytes (the baseline:
// what the disk and the C library give for that output). QRX_BENCH_RECORDS
// sets a smaller capture for a quick run.
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformExporter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "kvl_la_benchmarks";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
}

qint64 Records() {
  const char* env = std::getenv("QRX_BENCH_RECORDS");
  return env ? qMax<qint64>(1000, std::atoll(env)) : 100000000;
}

// Eight channels that change at every record, one record per period of a
// 1 GHz capture: every record is a transition.
WaveformArea* Area() {
  static std::unique_ptr<WaveformArea> area = [] {
    EnsureApplication();
    auto a = std::make_unique<WaveformArea>(1, 8, 1);
    a->AddChannelLabel("CH0", 0);
    a->AddChannelLabel("CH1", 1);
    a->AddBusLabel("DATA", {0, 1, 2, 3, 4, 5, 6, 7}, 0);
    a->ReallocateWfmList(true);
    WfmDataStore* s = a->DataStore();
    s->SetSampleBits(8);
    const qint64 n = Records();
    for (qint64 i = 0; i < n; ++i) {
      const uchar v = uchar(i * 37 + 1);
      s->AppendSample(quint64(i) * 1000, &v, 1);
    }
    // File-backed lists are read through their mapping once filled.
    s->timeStamps->Map(1);
    s->samples->Map(1);
    return a;
  }();
  return area.get();
}

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

template <class Write>
void RunExport(benchmark::State& state, const char* name, Write write) {
  const QString path = Dir().filePath(name);
  qint64 bytes = 0;
  for (auto _ : state) {
    int progress = 0;
    WaveformExporter e(Area(), &progress, nullptr);
    if (!write(e, path)) state.SkipWithError("export failed");
    bytes = QFile(path).size();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// One fwrite of the bytes the export produced.
void RunBaseline(benchmark::State& state, const char* name) {
  QFile in(Dir().filePath(name));
  if (!in.open(QIODevice::ReadOnly)) {
    state.SkipWithError("run the export first");
    return;
  }
  const QByteArray data = in.readAll();
  const QByteArray out = Dir().filePath("baseline.out").toLocal8Bit();
  for (auto _ : state) {
    FILE* f = std::fopen(out.constData(), "wb");
    std::fwrite(data.constData(), 1, size_t(data.size()), f);
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}

constexpr quint64 kAll = WaveformExporter::kNoTime;

void BM_TransitionText(benchmark::State& state) {
  RunExport(state, "t.csv", [](WaveformExporter& e, const QString& p) {
    return e.WriteText(WaveformExporter::kTransitionText, p, kAll, kAll, 1000000000, 3);
  });
}
void BM_TransitionTextFwrite(benchmark::State& state) { RunBaseline(state, "t.csv"); }
void BM_Binary(benchmark::State& state) {
  RunExport(state, "b.bin", [](WaveformExporter& e, const QString& p) {
    return e.WriteBinary(p, kAll, kAll, 1000000000, false);
  });
}
void BM_BinaryFwrite(benchmark::State& state) { RunBaseline(state, "b.bin"); }
void BM_Vcd(benchmark::State& state) {
  RunExport(state, "w.vcd",
            [](WaveformExporter& e, const QString& p) { return e.WriteVcd(p, kAll, kAll, 1000000000); });
}
void BM_VcdFwrite(benchmark::State& state) { RunBaseline(state, "w.vcd"); }

BENCHMARK(BM_TransitionText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TransitionTextFwrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Binary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BinaryFwrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vcd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VcdFwrite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
