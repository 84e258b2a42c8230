// Vectors per second of the three generator writers over 10^7 one-period
// records, beside fwrite of the bytes each writer produced (the baseline:
// what the disk and the C library give for the same output).
#include "device/wfm/WfmDataStore.h"
#include "la/files/WriteDgPatternFile.h"
#include "la/files/WriteDgWaveformFile.h"
#include "la/files/WritePgVectorFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
constexpr qint64 kRecords = 10000000;

const WfmDataStore& Store() {
  static std::unique_ptr<WfmDataStore> store = [] {
    auto s = std::make_unique<WfmDataStore>();
    s->Create();
    s->SetSampleBits(8);
    for (qint64 i = 0; i < kRecords; ++i) {
      const uchar v = uchar(i * 37);
      s->AppendSample(quint64(i) * 10000, &v, 1);
    }
    return s;
  }();
  return *store;
}

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

template <class Write>
void RunWriter(benchmark::State& state, const char* name, Write write) {
  const WfmDataStore& store = Store();
  DG_EXPORT_OPTION o;
  o.workFrequency = 100000000;
  o.channelCount = 8;
  const QString path = Dir().filePath(name);
  for (auto _ : state) {
    std::atomic<double> progress{0};
    std::atomic<bool> abortFlag{false};
    DG_CONVERT_INFO info;
    if (!write(path, store, o, &progress, &abortFlag, &info, nullptr)) state.SkipWithError("writer failed");
  }
  state.counters["vectors/s"] =
      benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes"] = double(QFile(path).size());
}

// fwrite of a file's bytes in 64 KiB blocks.
void RunFwrite(benchmark::State& state, const char* name) {
  QFile source(Dir().filePath(name));
  if (!source.open(QIODevice::ReadOnly)) {
    state.SkipWithError("run the writer first");
    return;
  }
  const QByteArray bytes = source.readAll();
  const QByteArray out = Dir().filePath(QString(name) + ".copy").toLocal8Bit();
  for (auto _ : state) {
    FILE* f = std::fopen(out.constData(), "wb");
    for (int at = 0; at < bytes.size(); at += 65536)
      std::fwrite(bytes.constData() + at, 1, size_t(qMin(65536, bytes.size() - at)), f);
    std::fclose(f);
  }
  state.counters["vectors/s"] =
      benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WriteDgPatternFile(benchmark::State& state) { RunWriter(state, "b.DGV", WriteDgPatternFile); }
void BM_FwriteDgPatternBytes(benchmark::State& state) { RunFwrite(state, "b.DGV"); }
void BM_WritePgVectorFile(benchmark::State& state) { RunWriter(state, "b.PGV", WritePgVectorFile); }
void BM_FwritePgVectorBytes(benchmark::State& state) { RunFwrite(state, "b.PGV"); }
void BM_WriteDgWaveformFile(benchmark::State& state) {
  RunWriter(state, "b.DGW",
            [](const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& o,
               std::atomic<double>* p, const std::atomic<bool>* a, DG_CONVERT_INFO* info,
               QString* error) { return WriteDgWaveformFile(path, store, o, p, a, info, {}, error); });
}
void BM_FwriteDgWaveformBytes(benchmark::State& state) { RunFwrite(state, "b.DGW"); }

BENCHMARK(BM_WriteDgPatternFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FwriteDgPatternBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WritePgVectorFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FwritePgVectorBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteDgWaveformFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FwriteDgWaveformBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
