#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PluginLiveHost.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ThreeWireItems.h"
#include "ThreeWireTestBus.h"
#include "Zq3Wire64Api.h"

namespace {

class WorkFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempDir>();
    path_ = folder_->path().toUtf8() + "/";
    SetMsgInfo(kMsgWorkDirectory, path_.data());
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<TempDir> folder_;
  QByteArray path_;
};
const auto* const Work = ::testing::AddGlobalTestEnvironment(new WorkFolder);

using Bus = ThreeWireTestBus;

constexpr uint32_t kLed = 1u << 8, kLcd = 1u << 9, kEeprom = 1u << 10;
constexpr uint32_t kRd = 1, kHigh = 2, kLow = 4, kRising = 8, kFalling = 16;

struct Settings {
  uint32_t app;
  uint32_t latch;
  uint32_t colours = 0x602345;
};

class ThreeWireDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    ASSERT_EQ(GetPluginInfo(&info), 1);
  }
  _PLUGINCFG& Bound(Bus& bus, const Settings& s) {
    bus.Finish(20);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.settings[0].first = int32_t(s.app);
    cfg.settings[0].second = int32_t(s.colours);
    cfg.settings[1].first = int32_t(s.latch);
    return cfg;
  }
  std::string Items() {
    count = Analysis(&cfg);
    return count > 0 ? JoinWords(reinterpret_cast<const uint32_t*>(cfg.resultValues), count) : std::string();
  }
  _PLUGINCFG cfg;
  int count = 0;
};

TEST_F(ThreeWireDecode, FramesOfTheDriversAndTheEeproms) {
  struct Case {
    const char* name;
    Settings settings;
    bool csActiveLow;
    std::function<void(Bus&)> traffic;
    const char* items;
  };
  const Case cases[] = {
      {"LCD WRITE of address 5 with two nibbles",
       {kLcd, kLow | kRising},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(5, 3);
         b.Field(5, 7);
         b.Nibble(1);
         b.Nibble(2);
         b.Release();
       },
       "00100000 01400005 02000005 08000001 08000002 00100000"},
      {"COMMAND frame with two commands",
       {kLed, kLow | kRising},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(4, 3);
         b.Field(2, 9);
         b.Field(6, 9);
         b.Release();
       },
       "00100000 01010004 04000002 04000006 00100000"},
      {"an unknown ID leaves an unfinished frame",
       {kLed, kLow | kRising},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(6, 3);
         b.Field(5, 7);
         b.Release();
         b.Select();
         b.Field(5, 3);
         b.Field(9, 7);
         b.Nibble(0xF);
         b.Release();
       },
       "00100000 00020000 00100000 01400005 02000009 0800000F 00100000"},
      {"falling edges",
       {kLed, kLow | kFalling},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(5, 3);
         b.Field(5, 7);
         b.Nibble(3);
         b.Release();
       },
       "00100000 01400005 02000005 08000003 00100000"},
      {"with RD: WRITE is READ-MODIFY-WRITE, nibbles read and written",
       {kLed, kRd | kLow | kRising},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(5, 3);
         b.Field(5, 7);
         b.RdNibble(3);
         b.Nibble(4);
         b.RdNibble(7);
         b.Nibble(8);
         b.Release();
       },
       "00100000 01800005 02000005 08000003 08040004 08000007 08040008 00100000"},
      {"with RD: a COMMAND frame is not recognised",
       {kLed, kRd | kLow | kRising},
       true,
       [](Bus& b) {
         b.Select();
         b.Field(4, 3);
         b.Field(2, 9);
         b.Release();
         b.Select();
         b.Field(6, 3);
         b.Field(1, 7);
         b.RdNibble(5);
         b.Release();
       },
       "00100000 00020000 00100000 01200006 02000001 08000005 00100000"},
      {"HT93LC46 x8 READ of 5 returning two bytes on DO",
       {kEeprom, kHigh | kRising},
       false,
       [](Bus& b) {
         b.Select();
         b.Field(6, 3);
         b.Field(5, 7);
         b.OutWord(0x41, 8);
         b.OutWord(0x42, 8);
         b.Release();
       },
       "00100000 00080001 01200002 02000005 08000041 08000042 00100000"},
      {"HT93LC46 x8 EWEN, then WRAL with its word",
       {kEeprom, kHigh | kRising},
       false,
       [](Bus& b) {
         b.Select();
         b.Field(4, 3);
         b.Field(0x60, 7);
         b.Release();
         b.Select();
         b.Field(4, 3);
         b.Field(0x2A, 7);
         b.Field(0x99, 8);
         b.Release();
       },
       "00100000 00080001 00800001 00100000 00080001 00800008 08000099 00100000"},
      {"HT93LC66 x16 WRITE and ERASE",
       {kEeprom | 1u << 18, kHigh | kRising, 0x612345},
       false,
       [](Bus& b) {
         b.Select();
         b.Field(5, 3);
         b.Field(0x7F, 8);
         b.Field(0xBEEF, 16);
         b.Release();
         b.Select();
         b.Field(7, 3);
         b.Field(0x80, 8);
         b.Release();
       },
       "00100000 00080001 01400001 0200007F 0800BEEF 00100000 00080001 01010003 02000080 00100000"},
      {"an EEPROM frame cut short",
       {kEeprom, kHigh | kRising},
       false,
       [](Bus& b) {
         b.Select();
         b.Field(5, 3);
         b.Field(5, 7);
         b.Field(0x3, 4);
         b.Release();
       },
       "00100000 00080001 01400001 02000005 00020000 00100000"},
      {"no frame with a valid instruction: nothing",
       {kEeprom, kHigh | kRising},
       false,
       [](Bus& b) {
         b.Select();
         b.Field(2, 3);
         b.Field(5, 7);
         b.Release();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus(5, c.csActiveLow);
    bus.Wait(20);
    c.traffic(bus);
    Bound(bus, c.settings);
    EXPECT_EQ(Items(), c.items);
  }
}

TEST_F(ThreeWireDecode, EveryItemStartsAtTheEdgeThatEndedTheOneBefore) {
  Bus bus;
  bus.Wait(20);
  std::vector<int64_t> rises;
  bus.Select();
  const int64_t first = bus.Now() + 5;
  for (int k = 0; k < 18; ++k) rises.push_back(first + 20 * k);
  bus.Field(5, 3);
  bus.Field(5, 7);
  bus.Nibble(1);
  bus.Nibble(2);
  bus.Release();
  // A chip select without clocks between two frames keeps the times of the
  // frame after it.
  bus.Select();
  bus.Release();
  bus.Select();
  const int64_t second = bus.Now() + 5;
  bus.Field(5, 3);
  bus.Field(6, 7);
  bus.Release();
  _PLUGINCFG& c = Bound(bus, {kLed, kLow | kRising});
  ASSERT_EQ(
      Items(),
      "00100000 01400005 02000005 08000001 08000002 00100000 00020000 00100000 01400005 02000006 00100000");
  const std::vector<int64_t> expected = {0, rises[0], rises[2], rises[9], rises[13], rises[17]};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(int64_t(c.resultPositions[i]), expected[i]) << i;
  EXPECT_EQ(int64_t(c.resultPositions[8]), second) << "the second WRITE starts at its first clock";
  EXPECT_EQ(int64_t(c.resultPositions[9]), second + 40);
}

TEST_F(ThreeWireDecode, EepromStartItemComesWithTheSecondBit) {
  Bus bus(5, false);
  bus.Wait(20);
  bus.Select();
  const int64_t first = bus.Now() + 5;
  bus.Field(6, 3);
  bus.Field(5, 7);
  bus.OutWord(0x41, 8);
  bus.Release();
  _PLUGINCFG& c = Bound(bus, {kEeprom, kHigh | kRising});
  ASSERT_EQ(Items(), "00100000 00080001 01200002 02000005 08000041 00100000");
  const std::vector<int64_t> expected = {0, first, first + 20, first + 40, first + 180, first + 340};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(int64_t(c.resultPositions[i]), expected[i]) << i;
}

TEST_F(ThreeWireDecode, RangeEdgesCutFramesOff) {
  Bus bus;
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  const int64_t inside = bus.Now();
  bus.Field(5, 7);
  bus.Nibble(1);
  bus.Release();
  bus.Select();
  bus.Field(5, 3);
  bus.Field(7, 7);
  bus.Nibble(2);
  const int64_t cut = bus.Now();
  bus.Nibble(3);
  bus.Release();
  _PLUGINCFG& c = Bound(bus, {kLed, kLow | kRising});
  c.rangePoints[2] = inside;
  c.rangePoints[3] = cut;
  c.settings[0].first = int32_t(kLed | 2 | 3 << 4);  // cursor A to cursor B
  EXPECT_EQ(Items(), "00100000 01400005 02000007 08000002")
      << "the frame active at the start is skipped, the one at the end keeps no closing items";
}

TEST_F(ThreeWireDecode, NothingToDecode) {
  Bus bus;
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  bus.Field(5, 7);
  bus.Release();
  Bound(bus, {kLed, kLow | kRising});
  cfg.noData = [](void*) { return 1; };
  EXPECT_EQ(Analysis(&cfg), 0);
  cfg.noData = nullptr;
  cfg.abortFlag = nullptr;
  EXPECT_EQ(Analysis(&cfg), 4);
  EXPECT_EQ(cfg.progress, 1000);
  Bus quiet;
  quiet.Wait(100);
  Bound(quiet, {kLed, kLow | kRising});
  EXPECT_EQ(Analysis(&cfg), 0) << "no transition";
}

TEST_F(ThreeWireDecode, LiveProceduresGiveTheItemsAndReportOfAnalysis) {
  Bus bus;
  bus.Wait(20);
  bus.Select();
  bus.Field(5, 3);
  bus.Field(5, 7);
  bus.Nibble(1);
  bus.Nibble(2);
  bus.Release();
  Bound(bus, {kLed, kLow | kRising});
  static std::string report;
  report.clear();
  cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
    if (data) report.append(static_cast<const char*>(data), size_t(length));
    return 0;
  };
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_Zq3Wire64.so");
  const std::string items = Items();
  const std::vector<uint64_t> times(cfg.resultPositions, cfg.resultPositions + count);

  PluginLiveHost host;
  _PLUGINCFG live = cfg;
  live.writeOutput = nullptr;
  host.Bind(live, &Bus::Lookup);
  PluginCallbackTable table = host.Table();
  EXPECT_EQ(InitProc(&live, &table), 1);
  EXPECT_EQ(host.created, 2);
  ASSERT_EQ(DecodeProc(&live, &table), 1);
  ASSERT_EQ(DecodeProc(&live, &table), 1);
  EXPECT_EQ(JoinWords(host.words.data(), int64_t(host.words.size())), items);
  EXPECT_EQ(std::vector<uint64_t>(host.times.begin(), host.times.end()), times);
  EXPECT_EQ(ReportProc(&live, &table), 1);
  std::string rows;
  for (const auto& row : host.rows) rows += row.second;
  EXPECT_EQ(rows, report);
  EXPECT_EQ(host.rows.size(), 3u) << "header and two rows";
}

// Random plug-in words never read outside a table or crash: run under the
// sanitizer build, this is the check that counts.
TEST_F(ThreeWireDecode, RandomSettingsWordsRunClean) {
  Bus bus;
  bus.Wait(20);
  std::mt19937 random(99);
  for (int frame = 0; frame < 30; ++frame) {
    bus.Select();
    const int bits = 3 + int(random() % 40);
    for (int i = 0; i < bits; ++i) {
      if (random() % 3 == 0)
        bus.OutWord(random() & 1, 1);
      else
        bus.Bit(random() & 1);
      if (random() % 5 == 0) bus.RdNibble(random() & 0xF);
    }
    if (frame % 7 != 6) bus.Release();
  }
  Bound(bus, {kLed, kLow | kRising});
  const _PLUGINCFG base = cfg;
  static std::string report;
  int decoded = 0;
  for (int round = 0; round < 400; ++round) {
    cfg = base;
    cfg.optionBits = uint16_t(random());
    cfg.flags = random() & ~(1u << 1);
    cfg.displayFormat = int32_t(random() % 7) - 1;
    for (int line = 0; line < 4; ++line) (&cfg.channelMap[0].first)[line] = int32_t(random() % 5);
    for (int k = 0; k < 3; ++k) (&cfg.settings[0].first)[k] = int32_t(random());
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) report.append(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_fuzz");
    const int n = Analysis(&cfg);
    decoded += n > 0;
    for (int i = 0; i < n; ++i) {
      char text[128];
      DataConv(&cfg, uint32_t(cfg.resultValues[i]), text, sizeof text);
    }
    char text[8];
    DataConv(&cfg, random(), text, sizeof text);
    char columns[128];
    GetReportColumnStr(&cfg, columns, sizeof columns);
    ChannelName(&cfg, int32_t(random() % 6) - 1, text, sizeof text);
  }
  EXPECT_GT(decoded, 0) << "some settings decode the frames";
}

}  // namespace
