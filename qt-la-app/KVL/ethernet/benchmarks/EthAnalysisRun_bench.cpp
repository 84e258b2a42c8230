// The whole-capture analysis over the generated 1 M-frame capture: frames
// per second and peak resident memory of one run, how long a cancel takes
// to stop it, and tshark's two-pass IP conversation statistics over the
// same file as the baseline.
//
//   build/benchmarks/kvl_ethernet_benchmarks --benchmark_filter=Analysis
//   (QRX_ETH_BENCH_FRAMES changes the count)
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/tests/EthPcapFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

struct AnalysisCapture {
  QTemporaryDir dir;
  QString path;
  EthernetReportPacketList packets;
  bool ok = false;
  QString error;
};

AnalysisCapture& TheAnalysisCapture() {
  static AnalysisCapture capture;
  static const bool loaded = [] {
    AnalysisCapture& c = capture;
    // The run's RCP pass and SOME/IP texts use files of their own; keep
    // them out of the user's folder.
    RcpEndpointRegistry::Instance().SetFolder(c.dir.path());
    SomeIpCatalogue::Instance().SetFolder(c.dir.path());
    const char* env = std::getenv("QRX_ETH_BENCH_FRAMES");
    const int count = env ? std::atoi(env) : 1000000;
    c.path = c.dir.path() + QStringLiteral("/bench.pcap");
    std::vector<ethtest::PcapFrame> frames;
    if (!ethtest::GeneratePcap(c.path, count, 1, false, &c.error) ||
        !ethtest::ReadPcap(c.path, frames, &c.error))
      return false;
    c.packets.reserve(int(frames.size()));
    for (const ethtest::PcapFrame& f : frames) c.packets.push_back(f.packet);
    c.ok = true;
    return true;
  }();
  (void)loaded;
  return capture;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AnalysisRun(benchmark::State& state) {
  AnalysisCapture& c = TheAnalysisCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  const double before = PeakRssMiB();
  int64_t rows = 0;
  for (auto _ : state) {
    EthRptAnalysisJob job;
    job.packets = c.packets;
    job.Run(nullptr);
    rows = job.results.packet_rows.size();
  }
  state.counters["rows"] = double(rows);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.counters["peak_rss_before_MiB"] = before;
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.packets.size()));
}

// From the cancel flag being set by another thread, a quarter into the
// packet pass, to the run returning.
void BM_AnalysisCancelLatency(benchmark::State& state) {
  AnalysisCapture& c = TheAnalysisCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  for (auto _ : state) {
    EthRptAnalysisJob job;
    job.packets = c.packets;
    const int32_t quarter = job.packets.size() / 4;
    std::thread worker([&] {
      job.Run([&](int32_t done, int32_t total) {
        job.progress_done = done;
        job.progress_total = total;
      });
    });
    // The report's side: it sees the progress and sets the flag.
    while (job.progress_done.load() < quarter) std::this_thread::yield();
    const auto cancelled_at = std::chrono::steady_clock::now();
    job.cancel = 1;
    worker.join();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled_at).count());
    if (!job.results.packet_rows.isEmpty()) state.SkipWithError("the run did not stop");
  }
}

// The baseline: tshark in two passes over the same file building its IP
// conversation table, start-up included.
void BM_AnalysisTsharkConversations(benchmark::State& state) {
  AnalysisCapture& c = TheAnalysisCapture();
  if (!c.ok) return state.SkipWithError(c.error.toLocal8Bit().constData());
  const QString tshark = ethtest::Tshark();
  if (tshark.isEmpty()) return state.SkipWithError("tshark is not installed");
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    QString error;
    if (!ethtest::RunProgram(tshark,
                             {QStringLiteral("-2"), QStringLiteral("-n"), QStringLiteral("-q"),
                              QStringLiteral("-z"), QStringLiteral("conv,ip"), QStringLiteral("-r"), c.path},
                             &out, &error))
      return state.SkipWithError(error.toLocal8Bit().constData());
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.packets.size()));
}

}  // namespace

BENCHMARK(BM_AnalysisRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AnalysisCancelLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_AnalysisTsharkConversations)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
