#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "I2cTestBus.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ZqI2C64Api.h"

extern "C" {
int32_t InitProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
PluginBool DecodeProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
}

namespace {

// The decoder's result files go to a private working folder, as the host's
// message 0 would put them.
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

// Items of a decode as short texts: S Sr A7:xx A8:xx T1:xx T2:xx W R A N
// Dw:xx Dr:xx P I, and for timing mode the duration in samples.
std::string ItemName(uint32_t word) {
  char text[32];
  const uint32_t low = word & 0xFF;
  switch (word >> 28) {
    case 0xE:
      return (word & 1) ? "Sr" : "S";
    case 0xD:
      std::snprintf(text, sizeof text, "A7:%02X", low);
      return text;
    case 0x7:
      std::snprintf(text, sizeof text, "A8:%02X", low);
      return text;
    case 0x6:
      std::snprintf(text, sizeof text, "T1:%02X", low);
      return text;
    case 0x5:
      std::snprintf(text, sizeof text, "T2:%02X", low);
      return text;
    case 0xC:
      return low ? "R" : "W";
    case 0xB:
      return low ? "N" : "A";
    case 0x9:
      std::snprintf(text, sizeof text, "Dw%u:%02X", (word >> 8) & 0xFFFFF, low);
      return text;
    case 0xA:
      std::snprintf(text, sizeof text, "Dr%u:%02X", (word >> 8) & 0xFFFFF, low);
      return text;
    case 0x8:
      return "P";
    case 0xF:
      return "I";
    default:
      return std::to_string(word);
  }
}

struct Decoded {
  std::vector<std::string> items;
  std::vector<uint64_t> times;
  int count = 0;
};

Decoded Decode(_PLUGINCFG& cfg) {
  Decoded d;
  d.count = Analysis(&cfg);
  for (int i = 0; i < d.count; ++i) {
    d.items.push_back(ItemName(uint32_t(cfg.resultValues[i])));
    d.times.push_back(cfg.resultPositions[i]);
  }
  return d;
}

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

class I2cDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    GetPluginInfo(&info);
    bus.Idle(20);
  }
  _PLUGINCFG& Bound(int64_t tail = 40) {
    bus.Finish(tail);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    return cfg;
  }
  I2cTestBus bus;
  _PLUGINCFG cfg;
};

TEST_F(I2cDecode, SevenBitWriteGivesEveryItemInOrderWithItsBounds) {
  bus.Start();
  const int64_t firstRise = bus.Now() + 5;
  bus.Byte(0x50 << 1);
  bus.Byte(0x41);
  bus.Byte(0x42);
  bus.Stop();
  const int64_t stopAt = bus.Now() - 20;  // the SDA rise
  const Decoded d = Decode(Bound());
  EXPECT_EQ(Join(d.items), "S A7:50 W A Dw0:41 A Dw1:42 A P I I");
  ASSERT_EQ(d.count, 11);
  EXPECT_EQ(d.times[0], 20u) << "START begins at the SDA fall";
  EXPECT_EQ(d.times[1], uint64_t(firstRise)) << "and ends at the first SCL rise";
  EXPECT_EQ(d.times[2] - d.times[1], 7u * 20) << "the address lasts seven clocks";
  EXPECT_EQ(d.times[3] - d.times[2], 20u) << "a bit item lasts one clock";
  EXPECT_EQ(d.times[9], uint64_t(stopAt)) << "idle follows the STOP's SDA rise";
  EXPECT_EQ(d.times[10], uint64_t(bus.End())) << "closing idle item at the range end";
}

TEST_F(I2cDecode, AddressingModesAndRepeatedStart) {
  struct Case {
    const char* name;
    uint32_t addressWord;
    void (*traffic)(I2cTestBus&);
    const char* expected;
  };
  const Case cases[] = {
      {"write, repeated START, read", 0x80000000u,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0x50 << 1);
         b.Byte(0x10);
         b.Start();
         b.Byte(0x50 << 1 | 1);
         b.Byte(0x99, true);
         b.Stop();
       },
       "S A7:50 W A Dw0:10 A I Sr A7:50 R A Dr0:99 N P I I"},
      {"8-bit addressing carries R/W in the address", 0x40000000u,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA1);
         b.Byte(0x5A, true);
         b.Stop();
       },
       "S A8:A1 A Dr0:5A N P I I"},
      {"10-bit address", 0x80000000u,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xF6);  // 11110 A9 A8 = 11, write
         b.Byte(0x34);
         b.Byte(0x77);
         b.Stop();
       },
       "S T1:7B W A T2:34 A Dw0:77 A P I I"},
      {"address NACK", 0x80000000u,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0x21 << 1, true);
         b.Stop();
       },
       "S A7:21 W N P I I"},
      {"START, one clock, STOP: the frame opens and closes at once", 0x80000000u,
       [](I2cTestBus& b) {
         b.Start();
         b.Stop();
       },
       "I I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    I2cTestBus fresh;
    bus = fresh;
    bus.Idle(20);
    c.traffic(bus);
    _PLUGINCFG& config = Bound();
    config.settings[0].first = int32_t(c.addressWord);
    EXPECT_EQ(Join(Decode(config).items), c.expected);
  }
}

TEST_F(I2cDecode, GlitchFilterIgnoresPulsesShorterThanItsWidth) {
  bus.Start();
  bus.Byte(0x50 << 1);
  // A spike on SCL while it is low, in the middle of the next byte.
  bus.Bit(false);
  bus.Wait(-3);
  bus.Scl(true);
  bus.Wait(1);
  bus.Scl(false);
  bus.Wait(2);
  for (int i = 0; i < 7; ++i) bus.Bit(true);
  bus.Bit(false);
  bus.Stop();
  _PLUGINCFG& config = Bound();
  EXPECT_EQ(Join(Decode(config).items), "S A7:50 W A Dw0:7F A P I I") << "filter on (width 2)";
  config.settings[1].first = 0;  // +1696: filter off
  EXPECT_NE(Join(Decode(config).items), "S A7:50 W A Dw0:7F A P I I") << "the spike counts as a clock";
}

TEST_F(I2cDecode, TimingModeReportsOnlyLongClockLowPhases) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Stretch(1500);  // SCL held low: 30 us at 50 MHz
  bus.Byte(0x11);
  bus.Stop();
  _PLUGINCFG& config = Bound();
  config.optionBits |= 1u << 3;
  config.settings[1].second = 25;  // +1700: 25 us, no fraction
  config.settings[2].first = 0;
  config.settings[2].second = 0;
  const Decoded d = Decode(config);
  ASSERT_EQ(d.count, 2);
  EXPECT_EQ(cfg.resultValues[0], 5 + 1500 + 5) << "the low phase from fall to rise";
  EXPECT_EQ(Join({d.items[1]}), "I");
}

TEST_F(I2cDecode, RangeFromACursorStartsWithAnIdleItem) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Stop();
  bus.Idle(50);
  const int64_t second = bus.Now();
  bus.Start();
  bus.Byte(0x51 << 1);
  bus.Stop();
  _PLUGINCFG& config = Bound();
  config.rangePoints[kRangeCursorA] = second - 10;
  config.settings[0].first = int32_t(0x80000000u | 2);  // from cursor A
  const Decoded d = Decode(config);
  EXPECT_EQ(Join(d.items), "I S A7:51 W A P I I");
  EXPECT_EQ(d.times[0], uint64_t(second - 10));
}

TEST_F(I2cDecode, AbortAndNoDataEndTheRun) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Stop();
  _PLUGINCFG& config = Bound();
  bus.abort_ = 1;
  EXPECT_EQ(Join(Decode(config).items), "I") << "an aborted run still closes its range";
  bus.abort_ = 0;
  config.noData = [](void*) { return int32_t(1); };
  EXPECT_EQ(Analysis(&config), 0);
}

// Live decoding: the host's lists take the items, the live lookup feeds the
// reader, and the report rows go to the live sink.
struct LiveHost {
  std::vector<int64_t> times;
  std::vector<uint32_t> words;
  std::vector<std::pair<int64_t, std::string>> rows;
  int created = 0;
  static LiveHost& of(void* h) { return *static_cast<LiveHost*>(h); }
};

TEST_F(I2cDecode, LiveProceduresUseTheHostsLists) {
  bus.Start();
  bus.Byte(0x50 << 1);
  bus.Byte(0x41);
  bus.Stop();
  _PLUGINCFG& config = Bound();
  LiveHost host;
  config.liveHandle = &host;
  config.listPosition = [](void*, int64_t sample, void* out) { return I2cTestBus::Lookup(sample, out); };
  config.reportSink = [](void* h, int64_t id, const char* text, int32_t length) -> PluginBool {
    if (text) LiveHost::of(h).rows.push_back({id, std::string(text, size_t(length))});
    return 1;
  };
  PluginCallbackTable table = {};
  table.handle = &host;
  table.listCreate = [](void* h, int32_t, int32_t) { ++LiveHost::of(h).created; };
  table.listClear = [](void* h, int32_t id) {
    if (id == 0)
      LiveHost::of(h).times.clear();
    else
      LiveHost::of(h).words.clear();
  };
  table.listClearChecked = [](void* h, int32_t id) -> PluginBool {
    if (id == 0)
      LiveHost::of(h).times.clear();
    else
      LiveHost::of(h).words.clear();
    return 1;
  };
  table.listCount = [](void* h, int32_t id) {
    return int64_t(id == 0 ? LiveHost::of(h).times.size() : LiveHost::of(h).words.size());
  };
  table.listCount2 = table.listCount;
  table.listAppend = [](void* h, int32_t id, const void* e) -> const void* {
    if (id == 0)
      LiveHost::of(h).times.push_back(*static_cast<const int64_t*>(e));
    else
      LiveHost::of(h).words.push_back(*static_cast<const uint32_t*>(e));
    return e;
  };
  table.listAt = [](void* h, int32_t id, int64_t i) -> const void* {
    LiveHost& host = LiveHost::of(h);
    if (id == 0) return i < int64_t(host.times.size()) ? &host.times[size_t(i)] : nullptr;
    return i < int64_t(host.words.size()) ? &host.words[size_t(i)] : nullptr;
  };
  EXPECT_EQ(InitProc(&config, &table), 1);
  EXPECT_EQ(host.created, 2);
  ASSERT_EQ(DecodeProc(&config, &table), 1);
  ASSERT_EQ(DecodeProc(&config, &table), 1) << "every block decodes the whole range again";
  std::vector<std::string> items;
  for (uint32_t w : host.words) items.push_back(ItemName(w));
  EXPECT_EQ(Join(items), "S A7:50 W A Dw0:41 A P I I");
  EXPECT_EQ(host.times.size(), host.words.size());

  // The live report reads until the host asks it to stop: here the host's
  // lists end, so a stop is asked for when the items run out.
  config.abortFlag = &bus.abort_;
  table.listAt = [](void* h, int32_t id, int64_t i) -> const void* {
    LiveHost& host = LiveHost::of(h);
    if (i + 1 >= int64_t(host.words.size())) *I2cTestBus::AbortOf() = 1;
    if (id == 0) return i < int64_t(host.times.size()) ? &host.times[size_t(i)] : nullptr;
    return i < int64_t(host.words.size()) ? &host.words[size_t(i)] : nullptr;
  };
  EXPECT_EQ(ReportProc(&config, &table), 1);
  ASSERT_GE(host.rows.size(), 2u);
  EXPECT_EQ(host.rows[0].first, -1) << "header first";
  EXPECT_NE(host.rows[1].second.find("\"Start\",\"Wr 50\",\"41\""), std::string::npos) << host.rows[1].second;
}

TEST(I2cEntryPoints, TextsColumnsAndNames) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  cfg.sampleRate = 50000000;
  struct Case {
    uint32_t word;
    uint32_t flags;
    const char* text;
    uint32_t back;
    int result;
  };
  const Case cases[] = {
      {0xE0000000u, 0, "S", 0xFFFF00, 1},
      {0xE0000001u, 0, "Sr", 0xFF00FF, 1},
      {0xD0000050u, 0, "Addr(7b):50", 0xFFCC99, 1},
      {0xD0000050u, 1u << 10, "50", 0xFFCC99, 1},
      {0x6000007Au, 0, "Addr(10b):11110 + 10", 0xFFCC99, 1},
      {0xB0000001u, 0, "N", 0x3333E1, 1},
      {0xB0000000u, 0, "A", 0x00FFFF, 1},
      {0xA0000141u, 0, "41", 0xFF99CC, 1},
      {0x80000000u, 0, "P", 0x00FF00, 1},
      {0xF0000000u, 0, "IDLE", 0x000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cfg.flags = c.flags;
    char text[128] = {};
    EXPECT_EQ(DataConv(&cfg, c.word, text, sizeof text), c.result);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(cfg.backColour, c.back);
    EXPECT_EQ(cfg.coloursGiven, 24u);
  }
  cfg.flags = 0;
  cfg.optionBits |= 1u << 3;
  char text[128];
  DataConv(&cfg, 1250, text, sizeof text);
  EXPECT_STREQ(text, "25.00 us");
  DataConv(&cfg, 25, text, sizeof text);
  EXPECT_STREQ(text, "500.00 ns");
  DataConv(&cfg, 0xFFFFFFFFu, text, sizeof text);
  EXPECT_STREQ(text, ">= 85.90 s");
  EXPECT_EQ(DataConv(&cfg, 0xF0000000u, text, sizeof text), 0) << "idle, not a duration of 80 s";

  char columns[1024];
  DefaultSettings(&cfg);
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns, "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information");
  cfg.settings[0].first = int32_t(0x40000000u);
  cfg.settings[1].first = 1 | (1 << 8);
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(
      columns,
      "Clock,Status,Address(8b),D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information");
  cfg.optionBits |= 1u << 3;
  GetReportColumnStr(&cfg, columns, sizeof columns);
  EXPECT_STREQ(columns, "Clock,Duration");

  cfg.channelMap[0].second = 3;
  ChannelName(&cfg, 1, text, sizeof text);
  EXPECT_STREQ(text, "3 DATA");

  PluginQuickSetInfo quick = {};
  EXPECT_EQ(GetQuickSetInfo(&quick), 1);
  EXPECT_EQ(quick.channelCount, 2);
  EXPECT_EQ(quick.sampleRate, 50000000);
  EXPECT_EQ(GetPluginInfo(nullptr), 0);
}

}  // namespace
