// Live decoding: the host calls InitProc, then one DecodeProc that reads the
// samples as they arrive, then ReportProc on the blocking table; the lists
// and the report must be those of one Analysis of the whole capture.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

#include "SpiDecodeFixture.h"

namespace {

const auto* const Work = ::testing::AddGlobalTestEnvironment(new SpiWorkFolder);

// The host's side of a live run: the capture arrives in blocks, a lookup
// past what has arrived waits for (here: brings in) the next block, and the
// two result lists live in the host.
struct LiveHost {
  SpiTestBus* bus = nullptr;
  int64_t blockSize = 1;
  int64_t arrived = 0;
  int blocks = 0;
  std::vector<int64_t> times;
  std::vector<uint32_t> data;
  std::string report;
  int32_t abort = 0;
  bool decoded = false;
  int64_t idleCountReads = 0;

  static LiveHost* Of(void* handle) { return static_cast<LiveHost*>(handle); }

  static int64_t Lookup(void* handle, int64_t sample, void* out) {
    LiveHost* h = Of(handle);
    while (sample >= h->arrived && h->arrived < h->bus->End()) {
      h->arrived = std::min(h->arrived + h->blockSize, h->bus->End());
      ++h->blocks;
    }
    const int64_t next = SpiTestBus::Lookup(sample, out);
    return next;
  }
  static PluginBool Sink(void* handle, int64_t, const char* text, int32_t length) {
    if (text) Of(handle)->report.append(text, size_t(length));
    return 1;
  }
  static void Create(void*, int32_t, int32_t) {}
  static void Clear(void* handle, int32_t id) {
    if (id == 0)
      Of(handle)->times.clear();
    else
      Of(handle)->data.clear();
  }
  static PluginBool ClearChecked(void* handle, int32_t id) {
    Clear(handle, id);
    return 1;
  }
  static int64_t Count(void* handle, int32_t id) {
    LiveHost* h = Of(handle);
    // The report walk waits for entries; once the decode is over and the
    // walk keeps asking, the host stops it as it would at the capture's end.
    if (h->decoded && ++h->idleCountReads > int64_t(h->times.size()) + 100) h->abort = 1;
    return id == 0 ? int64_t(h->times.size()) : int64_t(h->data.size());
  }
  static PluginBool IsEmpty(void* handle, int32_t id) { return Count(handle, id) == 0; }
  static const void* Append(void* handle, int32_t id, const void* element) {
    LiveHost* h = Of(handle);
    if (id == 0) {
      int64_t v;
      std::memcpy(&v, element, 8);
      h->times.push_back(v);
      return &h->times.back();
    }
    uint32_t v;
    std::memcpy(&v, element, 4);
    h->data.push_back(v);
    return &h->data.back();
  }
  static const void* At(void* handle, int32_t id, int64_t i) {
    LiveHost* h = Of(handle);
    if (i < 0) return nullptr;
    if (id == 0) return size_t(i) < h->times.size() ? &h->times[size_t(i)] : nullptr;
    return size_t(i) < h->data.size() ? &h->data[size_t(i)] : nullptr;
  }
  static const void* Last(void* handle, int32_t id) {
    LiveHost* h = Of(handle);
    const int64_t n = Count(handle, id);
    return n > 0 ? At(h, id, n - 1) : nullptr;
  }
  static int64_t Nothing(void*) { return 0; }

  PluginCallbackTable Table() {
    PluginCallbackTable t = {};
    t.handle = this;
    t.listCreate = Create;
    t.listClear = Clear;
    t.listClearChecked = ClearChecked;
    t.listCount = Count;
    t.listCount2 = Count;
    t.listIsEmpty = IsEmpty;
    t.listAppend = Append;
    t.listLast = Last;
    t.listAt = At;
    t.nothing = Nothing;
    return t;
  }
};

std::string Output;
int32_t CollectOutput(const void* data, int32_t length) {
  if (data) Output.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

void FourWireRows(_PLUGINCFG& cfg) {
  FourWire(cfg);
  spi::SetReportWord(&cfg, (spi::ReportWord(&cfg) & ~0x3C00u) | 0x200u | (3u << 10));
}

// "3 Wire-SPI" on CS 0 and SDA 1 with the external clock of channel 3:
// every sample is a clock tick.
void ExternalClock(_PLUGINCFG& cfg) {
  DefaultSettings(&cfg);
  spi::SetChannel(&cfg, 0, 0);
  spi::SetChannel(&cfg, 1, 1);
  spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptExternalClock));
}

class SpiLive : public ::testing::TestWithParam<void (*)(_PLUGINCFG&)> {
 protected:
  void SetUp() override {
    int32_t clocks[16] = {3, -1};
    SetMsgInfo(kMsgValueList, clocks);
  }
  void TearDown() override {
    int32_t none[16] = {-1};
    SetMsgInfo(kMsgValueList, none);
  }
};

INSTANTIATE_TEST_SUITE_P(Wirings, SpiLive, ::testing::Values(&FourWireRows, &ExternalClock));

TEST_P(SpiLive, OneLiveRunOverHundredBlocksEqualsOneAnalysis) {
  void (*settings)(_PLUGINCFG&) = GetParam();
  SpiTestBus bus;
  bus.SetMode(SpiTestBus::Mode());
  bus.Wait(20);
  uint32_t seed = 7;
  for (int frame = 0; frame < 30; ++frame) {
    bus.Select(true);
    const int words = 1 + frame % 5;
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      bus.Word((seed >> 8) & 0xFF, (seed >> 16) & 0xFF, 8);
    }
    if (frame % 4 == 3) bus.Word(0x5, 0x2, 3);  // an unfinished word
    bus.Wait(5);
    bus.Select(false);
    bus.Wait(30 + frame);
  }
  bus.Finish(50);

  // The whole capture at once.
  Output.clear();
  _PLUGINCFG full;
  bus.Bind(full);
  settings(full);
  full.writeOutput = CollectOutput;
  std::snprintf(full.outputName, sizeof full.outputName, "TMP0001_SPI");
  PluginInfoRecord info;
  GetPluginInfo(&info);
  const int count = Analysis(&full);
  ASSERT_GT(count, 60);
  const std::vector<uint32_t> data(reinterpret_cast<const uint32_t*>(full.resultValues),
                                   reinterpret_cast<const uint32_t*>(full.resultValues) + count);
  const std::vector<int64_t> times(reinterpret_cast<const int64_t*>(full.resultPositions),
                                   reinterpret_cast<const int64_t*>(full.resultPositions) + count);
  const std::string analysisReport = Output;

  // Live: the same capture arriving in 100 blocks.
  LiveHost host;
  host.bus = &bus;
  host.blockSize = (bus.End() + 99) / 100;
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  settings(cfg);
  cfg.liveHandle = &host;
  cfg.listPosition = LiveHost::Lookup;
  cfg.reportSink = LiveHost::Sink;
  cfg.lastSample = PLUGIN_OPEN_END;
  cfg.abortFlag = &host.abort;
  PluginCallbackTable table = host.Table();
  ASSERT_EQ(InitProc(&cfg, &table), 1);
  ASSERT_EQ(DecodeProc(&cfg, &table), 1);
  EXPECT_EQ(host.blocks, 100);
  EXPECT_EQ(host.data, data);
  EXPECT_EQ(host.times, times);

  host.decoded = true;
  _PLUGINCFG copy = cfg;
  ASSERT_EQ(ReportProc(&copy, &table), 1);
  EXPECT_EQ(host.report, analysisReport);
  EXPECT_GT(std::count(analysisReport.begin(), analysisReport.end(), '\n'), 10);
}

}  // namespace
