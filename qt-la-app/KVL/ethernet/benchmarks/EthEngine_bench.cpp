// Decoding and display filtering of a generated 1 M-frame capture, beside
// tshark selecting the same frames from the same file. Frames per second
// are the items per second of each benchmark.
//
//   build/bin/kvl_ethernet_benchmarks   (QRX_ETH_BENCH_FRAMES changes the count)
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/filter/EthFilterFrame.h"
#include "ethernet/tests/EthPcapFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Capture {
  QTemporaryDir dir;
  QString path;
  std::vector<ethtest::PcapFrame> frames;
  std::vector<EthFilterFrame> inputs;
  bool ok = false;
  QString error;
};

Capture& TheCapture() {
  static Capture capture;
  static const bool loaded = [] {
    Capture& c = capture;
    const char* env = std::getenv("QRX_ETH_BENCH_FRAMES");
    const int count = env ? std::atoi(env) : 1000000;
    c.path = c.dir.path() + QStringLiteral("/bench.pcap");
    if (!ethtest::GeneratePcap(c.path, count, 1, false, &c.error) ||
        !ethtest::ReadPcap(c.path, c.frames, &c.error))
      return false;
    c.inputs.resize(c.frames.size());
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const auto* b = reinterpret_cast<const uint8_t*>(c.frames[i].bytes.constData());
      for (int k = 0; k < 6; ++k) {
        c.inputs[i].dst = c.inputs[i].dst << 8 | b[k];
        c.inputs[i].src = c.inputs[i].src << 8 | b[6 + k];
      }
      c.inputs[i].type_or_length = uint16_t(b[12] << 8 | b[13]);
      c.inputs[i].payload = c.frames[i].bytes.mid(14);
    }
    c.ok = true;
    return true;
  }();
  (void)loaded;
  return capture;
}

const char kHeaderOnly[] = "eth.src == 02:00:00:00:00:02 || data.len > 100";
const char kDecoding[] = "udp.port in {30490} || ip.ttl > 200";
const char kDecodingTshark[] = "udp.port in {30490} || ip.ttl#1 > 200";

void BM_Decode(benchmark::State& state) {
  Capture& c = TheCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  EthFrameInfo info;
  for (auto _ : state) {
    for (const ethtest::PcapFrame& f : c.frames) {
      info.Decode(f.packet.dst, f.packet.src, f.packet.ethertype, f.packet.data);
      benchmark::DoNotOptimize(info.has_udp);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.frames.size()));
}

void Filter(benchmark::State& state, const char* text) {
  Capture& c = TheCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  EthDisplayFilterExpr expr;
  QString error;
  if (!expr.Parse(QString::fromLatin1(text), error))
    return state.SkipWithError(error.toLocal8Bit().constData());
  int64_t selected = 0;
  for (auto _ : state) {
    selected = 0;
    for (const EthFilterFrame& frame : c.inputs) selected += expr.Matches(frame);
  }
  state.counters["selected"] = double(selected);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.inputs.size()));
}

void BM_FilterHeaderOnly(benchmark::State& state) { Filter(state, kHeaderOnly); }
void BM_FilterWithDecoding(benchmark::State& state) { Filter(state, kDecoding); }

// The baseline: tshark reading the file and printing the selected frame
// numbers, start-up included.
void BM_TsharkSelect(benchmark::State& state) {
  Capture& c = TheCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  const QString tshark = ethtest::Tshark();
  if (tshark.isEmpty()) return state.SkipWithError("tshark is not installed");
  int64_t selected = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    QString error;
    QStringList args = ethtest::TsharkBaseArgs(c.path);
    args << QStringLiteral("-Y") << QString::fromLatin1(kDecodingTshark) << QStringLiteral("-T")
         << QStringLiteral("fields") << QStringLiteral("-e") << QStringLiteral("frame.number");
    if (!ethtest::RunProgram(tshark, args, &out, &error))
      return state.SkipWithError(error.toLocal8Bit().constData());
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    selected = out.count('\n');
  }
  state.counters["selected"] = double(selected);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.frames.size()));
}

}  // namespace

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterHeaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWithDecoding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsharkSelect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
