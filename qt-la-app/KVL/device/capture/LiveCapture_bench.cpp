// Throughput of the live capture: the raw and time-stamp live converters
// (input MB/s) beside a plain copy of the same bytes, and the whole live
// engine fed by the simulated analyzer's live stream, with no decoder and
// with four stand-in decoders reading the store under their permits.
#include "LiveStreamGenerator.h"
#include "device/capture/LANonTrWaveConverterLive.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/XRNTrWaveConverterLive.h"
#include "device/capture/tests/LiveTestDoubles.h"
#include "device/wfm/WfmDataStore.h"

#include <benchmark/benchmark.h>

#include <QThread>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kBlock = 0x200000;  // a live ring block

// 64 MiB of the simulated analyzer's stream (information records included).
std::vector<uint8_t> Stream(bool timeStamps, int channels, uint64_t rate) {
  simanalyzer::LiveStreamSettings s;
  s.sampleRateHz = rate;
  s.channels = channels;
  s.timeStamps = timeStamps;
  s.unpaced = true;
  simanalyzer::LiveStreamGenerator g(s);
  std::vector<uint8_t> out;
  while (out.size() < (64u << 20)) g.Produce(out, 4u << 20);
  return out;
}

const std::vector<uint8_t>& RawStream() {
  static const std::vector<uint8_t> bytes = Stream(false, 16, 100000000);
  return bytes;
}

const std::vector<uint8_t>& TimeStampStream() {
  static const std::vector<uint8_t> bytes = Stream(true, 32, 800000000);
  return bytes;
}

void BM_CopyLiveBlocks(benchmark::State& state) {
  const std::vector<uint8_t>& in = RawStream();
  std::vector<uint8_t> out(kBlock);
  for (auto _ : state) {
    for (size_t at = 0; at + kBlock <= in.size(); at += kBlock)
      std::memcpy(out.data(), in.data() + at, kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size() / kBlock * kBlock));
}
BENCHMARK(BM_CopyLiveBlocks)->Unit(benchmark::kMillisecond);

// The converters take sample data only (the engine splits the information
// records out): the stream up to its first information record.
template <typename Make>
void RunConverter(benchmark::State& state, const std::vector<uint8_t>& stream, Make make) {
  const std::vector<uint8_t> in(stream.begin(),
                                stream.begin() + long(simanalyzer::LiveStreamGenerator::kInfoSpacing));
  for (auto _ : state) {
    state.PauseTiming();
    WfmDataStore store;
    store.Create();
    std::unique_ptr<TrWaveConverterLive> c = make(&store);
    state.ResumeTiming();
    for (size_t at = 0; at + kBlock <= in.size(); at += kBlock) {
      c->AppendData(in.data() + at, qint64(kBlock));
      c->AppendBufferToWfmList(&store, nullptr);
    }
    benchmark::DoNotOptimize(store.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size() / kBlock * kBlock));
}

// 16 channels at 100 MHz: the counter changes every 16 samples.
void BM_RawLiveConverter(benchmark::State& state) {
  RunConverter(state, RawStream(), [](WfmDataStore* s) {
    return std::make_unique<LANonTrWaveConverterLive>(16, 100000000, false, false, s);
  });
}
BENCHMARK(BM_RawLiveConverter)->Unit(benchmark::kMillisecond);

// 32 channels at 800 MHz: four samples per record.
void BM_TimeStampLiveConverter(benchmark::State& state) {
  RunConverter(state, TimeStampStream(), [](WfmDataStore* s) {
    return std::make_unique<XRNTrWaveConverterLive>(4, 32, 0, 0, 800000000, false, true, -1, false, s);
  });
}
BENCHMARK(BM_TimeStampLiveConverter)->Unit(benchmark::kMillisecond);

// The whole engine: reader, splitter, converter, trim to 64 MiB and the
// hand-over to state.range(0) stand-in decoders, until 256 MiB of the
// simulated stream went through.
void BM_LiveEngine(benchmark::State& state) {
  const int decoders = int(state.range(0));
  const int64_t total = 256ll << 20;
  for (auto _ : state) {
    state.PauseTiming();
    simanalyzer::LiveStreamSettings s;
    s.sampleRateHz = 100000000;
    s.channels = 16;
    s.unpaced = true;
    auto generator = std::make_shared<simanalyzer::LiveStreamGenerator>(s);
    auto sent = std::make_shared<std::atomic<int64_t>>(0);
    LiveCaptureSource::Settings settings;
    settings.sampleRate = 100000000;
    settings.channels = 16;
    settings.memoryBytes = 64ll << 20;
    QueuedLiveSource source(settings, kBlock);
    source.SetGenerator([generator, sent, total] {
      std::vector<uchar> block;
      if (sent->load() >= total) return block;
      std::vector<uint8_t> out;
      generator->Produce(out, kBlock - 1024 - 12);
      *sent += int64_t(out.size());
      return std::vector<uchar>(out.begin(), out.end());
    });
    WfmDataStore store;
    store.Create();
    RecordingLiveView view;
    std::vector<std::unique_ptr<StandInLiveDecoder>> standIns;
    QList<LiveDecoder*> list;
    for (int i = 0; i < decoders; ++i) {
      standIns.push_back(std::make_unique<StandInLiveDecoder>(&store));
      list.push_back(standIns.back().get());
    }
    LiveModeThreadHelper helper;
    std::atomic<bool> finished{false};
    QObject::connect(&helper, &LiveModeThreadHelper::sig_ThFwCvtFinished, [&] { finished = true; });
    state.ResumeTiming();
    helper.Start(&store, &view, &source, list);
    while (sent->load() < total) QThread::usleep(200);
    helper.Stop();
    while (!finished.load()) QThread::usleep(200);
    helper.JoinTasks();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * total);
}
BENCHMARK(BM_LiveEngine)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
