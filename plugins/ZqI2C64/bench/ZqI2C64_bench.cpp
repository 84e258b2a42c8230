// I2C decode rate in samples per second on a capture of 1e8 samples, with
// the open-source peer beside it: sigrok-cli's i2c decoder on the same
// capture written as a VCD file (one VCD tick per sample), run once. The
// peer's line carries the ratio (`times_faster`). A third figure is the peak
// memory of a whole decode of 1e7 and of 1e8 samples, each in a process of
// its own (`rss_ratio` the second over the first).
//
// Run: build/benchmarks/ZqI2C64_benchmarks (sigrok-cli must be on the PATH
// for the second figure). The capture is one cycle of frames repeated, so it
// takes the same few hundred kB at any length.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "I2cSettings.h"
#include "I2cTestBus.h"
#include "PluginMsgInfo.h"
#include "ZcI2C.h"

namespace {

constexpr int64_t kSamples = 100000000;
constexpr int64_t kQuarter = 40;
constexpr int64_t kLeadIn = 100;
constexpr int kFramesPerCycle = 32;  // eight bytes a frame: the values run through 0..255 once

// Frames of an address and eight bytes with short gaps to the end of the
// capture, one clock per 160 samples (about 600 000 clocks, 1.5 million
// changes on the two lines). The data bytes count up, so the capture
// repeats every 32 frames: it is kept as that cycle's runs and unfolded on
// lookup, the same runs an I2cTestBus written frame by frame would hold.
class RepeatingCapture {
 public:
  explicit RepeatingCapture(int64_t samples) : end_(samples) {
    I2cTestBus cycle(kQuarter);
    cycle.Idle(kLeadIn);
    for (int f = 0; f < kFramesPerCycle; ++f) {
      frameFirstRun_.push_back(cycle.Runs().size() - 1);
      WriteFrame(cycle, uint8_t(f * 8));
    }
    cycleLength_ = cycle.Now() - kLeadIn;
    frameLength_ = cycleLength_ / kFramesPerCycle;
    for (size_t k = 1; k < cycle.Runs().size(); ++k)
      cycleRuns_.push_back({cycle.Runs()[k].at - kLeadIn, cycle.Runs()[k].levels});
    frameFirstRun_.push_back(cycleRuns_.size());
    // As many frames as the generator writes: it stops 20 000 samples short.
    frames_ = 0;
    while (kLeadIn + frames_ * frameLength_ + 20000 < end_) ++frames_;
    const int64_t cycles = frames_ / kFramesPerCycle;
    runCount_ =
        1 + cycles * int64_t(cycleRuns_.size()) + int64_t(frameFirstRun_[size_t(frames_ % kFramesPerCycle)]);
  }

  static void WriteFrame(I2cTestBus& b, uint8_t firstValue) {
    b.Start();
    b.Byte(0x50 << 1);
    for (int i = 0; i < 8; ++i) b.Byte(uint8_t(firstValue + i));
    b.Stop();
    b.Idle(200);
  }

  // The capture as I2cTestBus writes it, run by run (for the check).
  static I2cTestBus Written(int64_t samples) {
    I2cTestBus b(kQuarter);
    b.Idle(kLeadIn);
    uint8_t value = 0;
    while (b.Now() + 20000 < samples) {
      WriteFrame(b, value);
      value = uint8_t(value + 8);
    }
    b.Finish(samples - b.Now());
    return b;
  }

  int64_t RunCount() const { return runCount_; }
  int64_t End() const { return end_; }

  I2cTestBus::Run RunAt(int64_t g) const {
    if (g <= 0) return {0, 3};
    const int64_t perCycle = int64_t(cycleRuns_.size());
    const int64_t cycle = (g - 1) / perCycle;
    const I2cTestBus::Run& r = cycleRuns_[size_t((g - 1) % perCycle)];
    return {kLeadIn + cycle * cycleLength_ + r.at, r.levels};
  }

  void Bind(_PLUGINCFG& cfg) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &RepeatingCapture::Lookup;
    cfg.deviceChannelCount = 32;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.lastSample = end_;
    cfg.abortFlag = &abort_;
    current_ = this;
    for (Cursor& k : cursors_) k = CursorAt(0);
  }

  std::string Vcd() const {
    std::string text =
        "$timescale 1 ns $end\n$scope module i2c $end\n$var wire 1 ! scl $end\n$var wire 1 \" sda $end\n"
        "$upscope $end\n$enddefinitions $end\n";
    uint8_t last = 0xFF;
    for (int64_t g = 0; g < runCount_; ++g) {
      const I2cTestBus::Run run = RunAt(g);
      text += "#" + std::to_string(run.at) + "\n";
      if (last == 0xFF || ((last ^ run.levels) & 1)) text += std::string(run.levels & 1 ? "1" : "0") + "!\n";
      if (last == 0xFF || ((last ^ run.levels) & 2)) text += std::string(run.levels & 2 ? "1" : "0") + "\"\n";
      last = run.levels;
    }
    text += "#" + std::to_string(end_) + "\n";
    return text;
  }

 private:
  // A cursor: run g, its place in the cycle, and the run after it, kept
  // without a division per step.
  struct Cursor {
    int64_t g = 0;
    int64_t cycle = 0;
    int64_t index = -1;
    I2cTestBus::Run here{0, 3};
    I2cTestBus::Run next{0, 3};
  };

  Cursor CursorAt(int64_t g) const {
    Cursor c;
    const int64_t perCycle = int64_t(cycleRuns_.size());
    c.g = g;
    c.cycle = g > 0 ? (g - 1) / perCycle : 0;
    c.index = g > 0 ? (g - 1) % perCycle : -1;
    c.here = RunAt(g);
    c.next = RunAt(g + 1);
    return c;
  }
  void Step(Cursor& c) const {
    ++c.g;
    c.here = c.next;
    const int64_t perCycle = int64_t(cycleRuns_.size());
    if (++c.index == perCycle) {
      c.index = 0;
      ++c.cycle;
    }
    int64_t cycle = c.cycle, index = c.index + 1;
    if (index == perCycle) {
      index = 0;
      ++cycle;
    }
    const I2cTestBus::Run& r = cycleRuns_[size_t(index)];
    c.next = {kLeadIn + cycle * cycleLength_ + r.at, r.levels};
  }
  bool Holds(const Cursor& c, int64_t sample) const {
    if (c.g != 0 && sample < c.here.at) return false;
    return c.g + 1 == runCount_ || sample < c.next.at;
  }

  // The host's side: the run in force at the sample and the next change.
  // Each reader of a decoder walks forward from its own last answer, so a
  // few cursors serve them without searching, as the host's lookup cache
  // does.
  static int64_t Lookup(int64_t sample, void* out) {
    RepeatingCapture& c = *current_;
    Cursor* hit = nullptr;
    for (Cursor& k : c.cursors_) {
      if (c.Holds(k, sample)) {
        hit = &k;
        break;
      }
      if (k.g + 1 < c.runCount_ && sample == k.next.at) {
        c.Step(k);
        if (c.Holds(k, sample)) {
          hit = &k;
          break;
        }
      }
    }
    if (!hit) {
      int64_t first = 0, count = c.runCount_;
      while (count > 0) {
        const int64_t step = count / 2;
        if (c.RunAt(first + step).at <= sample) {
          first += step + 1;
          count -= step + 1;
        } else {
          count = step;
        }
      }
      hit = &c.cursors_[c.replace_++ % kCursors];
      *hit = c.CursorAt(first > 0 ? first - 1 : 0);
    }
    // Written as two words, the way the reader reads it.
    const uint64_t words[2] = {hit->here.levels, 0};
    std::memcpy(out, &words[0], 8);
    std::memcpy(static_cast<uint8_t*>(out) + 8, &words[1], 8);
    if (hit->g + 1 == c.runCount_) return sample < c.end_ ? c.end_ : -1;
    return hit->next.at;
  }

  static inline RepeatingCapture* current_ = nullptr;
  std::vector<I2cTestBus::Run> cycleRuns_;
  std::vector<size_t> frameFirstRun_;
  int64_t cycleLength_ = 0;
  int64_t frameLength_ = 0;
  int64_t frames_ = 0;
  int64_t runCount_ = 0;
  int64_t end_ = 0;
  static constexpr int kCursors = 4;
  Cursor cursors_[kCursors];
  unsigned replace_ = 0;
  int32_t abort_ = 0;
};

// The folded capture must be the written one: compared run by run on a
// shorter capture before any figure is taken.
bool FoldingMatchesTheWrittenCapture() {
  static const bool same = [] {
    const int64_t samples = 3000000;
    const RepeatingCapture folded(samples);
    const I2cTestBus written = RepeatingCapture::Written(samples);
    if (folded.RunCount() != int64_t(written.Runs().size()) || folded.End() != written.End()) return false;
    for (int64_t g = 0; g < folded.RunCount(); ++g) {
      const I2cTestBus::Run a = folded.RunAt(g);
      const I2cTestBus::Run& b = written.Runs()[size_t(g)];
      if (a.at != b.at || a.levels != b.levels) return false;
    }
    return true;
  }();
  return same;
}

struct DecodeResult {
  int64_t items = 0;
};

void PrepareDecoder(RepeatingCapture& capture, _PLUGINCFG& cfg) {
  // The result files go to the system's temporary folder.
  static std::string folder = std::filesystem::temp_directory_path().string() + "/";
  SetMsgInfo(kMsgWorkDirectory, folder.data());
  capture.Bind(cfg);
  i2c::WriteDefaults(&cfg);
  cfg.sampleRate = 1000000000;
}

double g_decodeSeconds = 0;

void BM_I2cDecode(benchmark::State& state) {
  if (!FoldingMatchesTheWrittenCapture()) {
    state.SkipWithError("the repeated capture differs from the written one");
    return;
  }
  RepeatingCapture capture(kSamples);
  _PLUGINCFG cfg;
  PrepareDecoder(capture, cfg);
  ZcI2C decoder;
  int64_t items = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    decoder.Decode(&cfg, true);
    items = decoder.Times().Count();
    benchmark::DoNotOptimize(decoder.Values().Data());
  }
  g_decodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
                    double(state.iterations());
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = double(items);
  state.counters["edges"] = double(capture.RunCount());
  state.counters["ns_per_edge"] = g_decodeSeconds * 1e9 / double(capture.RunCount());
}
BENCHMARK(BM_I2cDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The decode report of the same capture (one row per frame), built from
// the finished decode: what the user waits for after the labels.
// The host takes the report line by line through its output callback.
int64_t g_reportBytes = 0;
int32_t CountReportBytes(const void*, int32_t length) {
  g_reportBytes += length;
  return length;
}

void BM_I2cReport(benchmark::State& state) {
  RepeatingCapture capture(kSamples);
  _PLUGINCFG cfg;
  PrepareDecoder(capture, cfg);
  cfg.writeOutput = &CountReportBytes;
  ZcI2C decoder;
  decoder.Decode(&cfg, true);
  g_reportBytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.BuildReport(&cfg));
  if (g_reportBytes == 0) state.SkipWithError("no report was written");
  state.counters["report_bytes"] = double(g_reportBytes) / double(state.iterations());
  state.counters["items"] = double(decoder.Times().Count());
  state.counters["items_per_second"] =
      benchmark::Counter(double(decoder.Times().Count()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_I2cReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SigrokCliI2c(benchmark::State& state) {
  if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("sigrok-cli is not installed");
    return;
  }
  char path[] = "/tmp/qrx_i2c_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  const std::string vcd = RepeatingCapture(kSamples).Vcd();
  const bool written = ::write(fd, vcd.data(), vcd.size()) == ssize_t(vcd.size());
  ::close(fd);
  if (!written) {
    state.SkipWithError("temporary file not written");
    std::remove(path);
    return;
  }
  const std::string command = std::string("sigrok-cli -I vcd -i ") + path +
                              " -P i2c:scl=scl:sda=sda -A i2c=data-write > /dev/null 2>&1";
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sigrok-cli failed");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
                         double(state.iterations());
  std::remove(path);
  state.counters["samples_per_second"] =
      benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
  if (g_decodeSeconds > 0) state.counters["times_faster"] = seconds / g_decodeSeconds;
}
BENCHMARK(BM_SigrokCliI2c)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Peak resident memory (kB) of a process that decodes a capture of this
// many samples once; -1 when the child could not be run.
long PeakOfDecodeInChild(int64_t samples) {
  const std::string command = "/proc/" + std::to_string(::getpid()) +
                              "/exe --decode-peak-rss=" + std::to_string(samples) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  long kb = -1;
  if (std::fscanf(pipe, "%ld", &kb) != 1) kb = -1;
  return ::pclose(pipe) == 0 ? kb : -1;
}

int DecodeOnceAndPrintPeak(int64_t samples) {
  RepeatingCapture capture(samples);
  _PLUGINCFG cfg;
  PrepareDecoder(capture, cfg);
  {
    ZcI2C decoder;
    decoder.Decode(&cfg, true);
    benchmark::DoNotOptimize(decoder.Values().Data());
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", long(usage.ru_maxrss));
  return 0;
}

void BM_I2cDecodePeakMemory(benchmark::State& state) {
  long small = -1, large = -1;
  for (auto _ : state) {
    small = PeakOfDecodeInChild(kSamples / 10);
    large = PeakOfDecodeInChild(kSamples);
  }
  if (small <= 0 || large <= 0) {
    state.SkipWithError("the measuring process failed");
    return;
  }
  state.counters["peak_kB_1e7"] = double(small);
  state.counters["peak_kB_1e8"] = double(large);
  state.counters["rss_ratio"] = double(large) / double(small);
}
BENCHMARK(BM_I2cDecodePeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  static const char kPeak[] = "--decode-peak-rss=";
  if (argc == 2 && std::strncmp(argv[1], kPeak, sizeof kPeak - 1) == 0)
    return DecodeOnceAndPrintPeak(std::atoll(argv[1] + sizeof kPeak - 1));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
