// The capture road of a protocol-analyzer run: device queue -> work file ->
// decode worker -> a module that does nothing, in MB/s, beside a plain
// pwrite/pread loop of the same 4096-byte blocks; and the decode worker's
// 8-byte interleave of N devices beside one device fed the same bytes.
#include "pa/capture/PACapture.h"
#include "pa/capture/PACaptureUI.h"
#include "pa/capture/paFileShare.h"
#include "pa/framework/PAProtocolContext.h"

#include "SimStorageProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = 16384;  // 64 MiB per run
constexpr int kBlock = 4096;

QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "kvl_pa_benchmarks";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app;
}

std::atomic<qint64> fedBytes{0};
int Create(PAProtocolContext*, int) { return 1; }
int FeedNothing(PAProtocolContext*, const char*, int length, int) {
  fedBytes.fetch_add(length, std::memory_order_relaxed);
  return 0;
}

const PAProtocolDescriptor* Table() {
  static PAProtocolDescriptor table[2] = {};
  table[0].ProtocolId = 600;
  table[0].Create = Create;
  table[0].FeedCaptureData = FeedNothing;
  return table;
}

void BM_CaptureToWorkFileToNoOpDecode(benchmark::State& state) {
  App();
  PAProtocolContext context(Table());
  context.SelectProtocol(600);
  SimStorageProbe::Knobs knobs;
  knobs.recordsPerDevice = kBlocks * (kBlock / 8);
  knobs.blocksPerPoll = 64;
  for (auto _ : state) {
    state.PauseTiming();
    SimStorageProbe fresh(knobs);
    fedBytes = 0;
    const qint32 slotList[9] = {0, -1, -1, -1, -1, -1, -1, -1, -1};
    QThread thread;
    auto* capture = new PACapture(slotList, 1, &context, &thread, Analyzer, nullptr, nullptr);
    capture->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, capture, &PACapture::process);
    state.ResumeTiming();
    thread.start();
    while (fresh.Delivered(0).size() < qint64(kBlocks) * kBlock) QThread::msleep(1);
    capture->RequestDrainStop();
    thread.wait();
    state.PauseTiming();
    delete capture;
    state.ResumeTiming();
    if (fedBytes.load() != qint64(kBlocks) * kBlock) state.SkipWithError("bytes lost on the way");
  }
  state.SetBytesProcessed(state.iterations() * qint64(kBlocks) * kBlock);
}

void BM_PwritePreadSameBlocks(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray path = QDir(dir.path()).filePath(QStringLiteral("blocks.bin")).toLocal8Bit();
  std::vector<char> block(kBlock, 'x');
  std::unique_ptr<char[]> readBuffer(new char[PACaptureUI::kBufferSize]);
  for (auto _ : state) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    off_t w = 0, r = 0;
    for (int i = 0; i < kBlocks; ++i) {
      w += ::pwrite(fd, block.data(), kBlock, w);
      if (i % 1024 == 1023) r += ::pread(fd, readBuffer.get(), size_t(w - r), r);
    }
    while (r < w) r += ::pread(fd, readBuffer.get(), size_t(w - r), r);
    ::close(fd);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(state.iterations() * qint64(kBlocks) * kBlock);
}

// Devices' files written beforehand; the worker reads and feeds them all.
void RunWorker(benchmark::State& state, int devices) {
  App();
  PAProtocolContext context(Table());
  context.SelectProtocol(600);
  QTemporaryDir dir;
  const qint64 total = qint64(kBlocks) * kBlock / 4;  // 16 MiB over all devices
  std::vector<char> bytes(size_t(total / devices), 'r');
  for (auto _ : state) {
    state.PauseTiming();
    paFileShare* files[8] = {};
    for (int i = 0; i < devices; ++i) {
      files[i] = new paFileShare(QDir(dir.path()).filePath(QStringLiteral("d%1.bin").arg(i)));
      files[i]->Write(bytes.data(), qint32(bytes.size()));
    }
    qint32 slotList[9] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    slotList[devices] = -1;
    auto* worker = new PACaptureUI(slotList, &context, PACaptureUI::kBufferSize, files, Analyzer);
    worker->captureFinished.store(true);
    QThread thread;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, worker, &PACaptureUI::processReadAndUI);
    fedBytes = 0;
    state.ResumeTiming();
    thread.start();
    while (fedBytes.load() < total) QThread::yieldCurrentThread();
    worker->stopFlag.store(true);
    thread.wait();
    state.PauseTiming();
    delete worker;
    for (paFileShare* f : files) delete f;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * total);
}

void BM_WorkerInterleavesDevices(benchmark::State& state) { RunWorker(state, int(state.range(0))); }
void BM_WorkerOneContiguousFeed(benchmark::State& state) { RunWorker(state, 1); }

}  // namespace

BENCHMARK(BM_CaptureToWorkFileToNoOpDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PwritePreadSameBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerInterleavesDevices)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerOneContiguousFeed)->Unit(benchmark::kMillisecond)->UseRealTime();
