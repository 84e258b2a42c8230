#include <gtest/gtest.h>

#include "SpiDecodeFixture.h"

namespace {

const auto* const Work = ::testing::AddGlobalTestEnvironment(new SpiWorkFolder);

SpiTestBus::Mode Mode0() { return SpiTestBus::Mode(); }

// A 4-wire frame with CS low across `bits` rising edges; the sampling edges
// are returned.
SpiTestBus FourWireFrame(int bits, std::vector<int64_t>* edges, int64_t* release) {
  SpiTestBus bus;
  bus.SetMode(Mode0());
  bus.Wait(20);
  bus.Select(true);
  const uint64_t sdi = 0xA55A, sdo = 0x3CC3;
  for (int i = 0; i < bits; ++i) {
    const int k = 15 - i;
    edges->push_back(bus.Bit((sdi >> k) & 1, (sdo >> k) & 1));
  }
  bus.Wait(5);
  *release = bus.Now();
  bus.Select(false);
  bus.Finish(40);
  return bus;
}

TEST(SpiDecode, ChipSelectFramesGiveWordsThenIdleOrIncompleteMarkers) {
  struct Case {
    int bits;
    const char* what;
  };
  for (const Case& c : {Case{16, "two whole words"}, Case{12, "released after 12 edges"}}) {
    SCOPED_TRACE(c.what);
    std::vector<int64_t> edges;
    int64_t release = 0;
    SpiTestBus bus = FourWireFrame(c.bits, &edges, &release);
    const std::vector<SpiRecord> records = Decode(bus, FourWire);
    std::vector<SpiRecord> expected = {{1, {0xA5, 0x3C}, edges[0]}};
    if (c.bits == 16) {
      expected.push_back({1, {0x5A, 0xC3}, edges[8]});
      expected.push_back({0, {}, edges[15]});
    } else {
      expected.push_back({5, {}, edges[8]});
      expected.push_back({0, {}, release});
    }
    EXPECT_EQ(records, expected);
  }
}

TEST(SpiDecode, BitOrderAndWordSizesShapeTheWords) {
  struct Case {
    bool msbFirst;
    int bits;
    uint64_t sent;
    std::vector<uint32_t> values;  // A (low, high) then B
    const char* what;
  };
  const std::vector<Case> cases = {
      {false, 8, 0x01, {0x01, 0}, "LSB first: 1,0,0,0,0,0,0,0 is 0x01"},
      {true, 8, 0x80, {0x80, 0}, "MSB first: the same bits are 0x80"},
      {true, 5, 0x15, {0x15, 0}, "five bits"},
      {false, 12, 0xABC, {0xABC, 0}, "twelve bits LSB first"},
      {true, 32, 0xDEADBEEF, {0xDEADBEEF, 0}, "32 bits in one entry"},
      {true, 40, 0x12345678ABull, {0x345678AB, 0x12, 0, 0}, "40 bits: five entries per record"},
      {false, 40, 0x80000000FFull, {0x000000FF, 0x80, 0, 0}, "40 bits LSB first"},
      {false, 64, 0x8000000000000001ull, {0x00000001, 0x80000000, 0, 0}, "64 bits LSB first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpiTestBus bus;
    SpiTestBus::Mode mode = Mode0();
    mode.msbFirst = c.msbFirst;
    bus.SetMode(mode);
    bus.Wait(10);
    bus.Select(true);
    std::vector<int64_t> edges;
    bus.Word(c.sent, 0, c.bits, &edges);
    bus.Wait(5);
    bus.Select(false);
    bus.Finish(20);
    static Case current;
    current = c;
    const std::vector<SpiRecord> records = Decode(
        bus,
        [](_PLUGINCFG& cfg) {
          FourWire(cfg);
          SetWordSize(cfg, current.bits);
          if (!current.msbFirst) spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) & ~spi::kOptMsbFirst));
        },
        c.bits > 32 ? 5 : 3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (SpiRecord{1, c.values, edges[0]}));
    EXPECT_EQ(records[1], (SpiRecord{0, {}, edges.back()}));
  }
}

TEST(SpiDecode, EveryClockModeDecodesTheSameBytes) {
  for (int cpol = 0; cpol < 2; ++cpol) {
    for (int cpha = 0; cpha < 2; ++cpha) {
      SCOPED_TRACE(testing::Message() << "CPOL " << cpol << " CPHA " << cpha);
      SpiTestBus bus;
      SpiTestBus::Mode mode = Mode0();
      mode.cpol = cpol;
      mode.cpha = cpha;
      bus.SetMode(mode);
      bus.Wait(10);
      bus.Select(true);
      bus.Word(0xC3, 0x5A, 8);
      bus.Word(0x7E, 0x81, 8);
      bus.Wait(5);
      bus.Select(false);
      bus.Finish(20);
      static bool falling;
      falling = cpol != cpha;
      const std::vector<SpiRecord> records = Decode(bus, [](_PLUGINCFG& cfg) {
        FourWire(cfg);
        if (falling)
          spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptSdiFalling | spi::kOptSdoFalling));
      });
      ASSERT_EQ(records.size(), 3u);
      EXPECT_EQ(records[0].values, (std::vector<uint32_t>{0xC3, 0x5A}));
      EXPECT_EQ(records[1].values, (std::vector<uint32_t>{0x7E, 0x81}));
      EXPECT_EQ(records[2].kind, 0u);
    }
  }
}

TEST(SpiDecode, ACaptureStartingInsideAFrameWaitsForTheFirstAssertion) {
  SpiTestBus bus;
  bus.SetMode(Mode0());
  bus.Select(true);
  bus.Wait(5);
  bus.Word(0x11, 0x22, 8);  // CS already low at the start: skipped
  bus.Wait(5);
  bus.Select(false);
  bus.Wait(30);
  bus.Select(true);
  std::vector<int64_t> edges;
  bus.Word(0x33, 0x44, 8, &edges);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(20);
  const std::vector<SpiRecord> records = Decode(bus, FourWire);
  EXPECT_EQ(records, (std::vector<SpiRecord>{{1, {0x33, 0x44}, edges[0]}, {0, {}, edges.back()}}));
}

TEST(SpiDecode, ActiveHighChipSelect) {
  SpiTestBus bus(0x00);
  SpiTestBus::Mode mode = Mode0();
  mode.csActiveLow = false;
  bus.SetMode(mode);
  bus.Wait(10);
  bus.Select(true);
  std::vector<int64_t> edges;
  bus.Word(0x96, 0x69, 8, &edges);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(20);
  const std::vector<SpiRecord> records = Decode(bus, [](_PLUGINCFG& cfg) {
    FourWire(cfg);
    spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) & ~spi::kOptCsActiveLow));
  });
  EXPECT_EQ(records, (std::vector<SpiRecord>{{1, {0x96, 0x69}, edges[0]}, {0, {}, edges.back()}}));
}

// "3 Wire-SPI(Unused Chip Select)": SDI channel 0, SDO 1, SCK 2, frames by
// guard time.
void GuardFramed(_PLUGINCFG& cfg) {
  DefaultSettings(&cfg);
  spi::SetOptions(&cfg, uint16_t((spi::Options(&cfg) & ~(0x0030 | spi::kOptCsPresent)) | (2 << 4)));
  spi::SetChannel(&cfg, 0, 0);
  spi::SetChannel(&cfg, 1, 1);
  spi::SetChannel(&cfg, 2, 2);
  // 300 ns at 100 MHz: 30 samples.
  spi::SetRangeWord(&cfg, (spi::RangeWord(&cfg) & 0xFFFF) | (300u << 16));
}

TEST(SpiDecode, GuardTimeEndsFramesAndDropsUnfinishedWords) {
  SpiTestBus bus(0x00);
  SpiTestBus::Lines lines;
  lines.cs = -1;
  lines.sdi = 0;
  lines.sdo = 1;
  lines.sck = 2;
  bus.SetLines(lines);
  bus.SetMode(Mode0());
  bus.Wait(50);
  std::vector<int64_t> first, second, third;
  bus.Word(0xA1, 0x1A, 8, &first);
  bus.Word(0xB2, 0x2B, 5, &second);  // unfinished, then a gap of 60 samples
  bus.Wait(60);
  bus.Word(0xC3, 0x3C, 8, &third);
  bus.Finish(80);
  const std::vector<SpiRecord> records = Decode(bus, GuardFramed);
  // The second frame's word is cut off by the gap: a single Idle at its
  // start; the third frame starts on the first clock edge after the gap.
  EXPECT_EQ(records, (std::vector<SpiRecord>{{1, {0xA1, 0x1A}, first[0]},
                                             {0, {}, second[0]},
                                             {1, {0xC3, 0x3C}, third[0]},
                                             {0, {}, third.back()}}));
}

TEST(SpiDecode, WriteLatencyReadFramingGivesKindsTwoThreeFour) {
  // "3 Wire-SPI": CS channel 0, SDA 1, SCK 2; WL 8, LL 2, RL 8 in one frame
  // of 18 clocks.
  SpiTestBus bus;
  SpiTestBus::Lines lines;
  lines.cs = 0;
  lines.sdi = 1;
  lines.sdo = -1;
  lines.sck = 2;
  bus.SetLines(lines);
  bus.SetMode(Mode0());
  bus.Wait(10);
  bus.Select(true);
  std::vector<int64_t> edges;
  bus.Word(0x9C, 0, 8, &edges);
  bus.Word(0, 0, 2, &edges);
  bus.Word(0x5E, 0, 8, &edges);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(20);
  _PLUGINCFG cfg;
  const std::vector<SpiRecord> records = Decode(
      bus,
      [](_PLUGINCFG& c) {
        DefaultSettings(&c);
        spi::SetChannel(&c, 0, 0);
        spi::SetChannel(&c, 1, 1);
        spi::SetChannel(&c, 2, 2);
        spi::SetOptions(&c, uint16_t(spi::Options(&c) | spi::kOptPhases));
        spi::SetPhaseLengths(&c, (8u << 16) | 8u);
        spi::SetReportWord(&c, (spi::ReportWord(&c) & 0xFFFF) | (2u << 16));
      },
      3, &cfg);
  EXPECT_EQ(
      records,
      (std::vector<SpiRecord>{
          {2, {0x9C, 0}, edges[0]}, {3, {0, 0}, edges[8]}, {4, {0x5E, 0}, edges[10]}, {0, {}, edges[17]}}));
  // Labels of the three kinds.
  cfg.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  struct Label {
    int32_t group[4];
    const char* text;
    int32_t result;
  };
  for (const Label& l : {Label{{3, 2, 0x9C, 0}, "Write:9C", 1}, Label{{3, 3, 0, 0}, "-Lantecy-", 0},
                         Label{{3, 4, 0x5E, 0}, "Read:5E", 1}}) {
    char text[128];
    EXPECT_EQ(DataConv(&cfg, uint64_t(reinterpret_cast<uintptr_t>(l.group)), text, sizeof text), l.result);
    EXPECT_STREQ(text, l.text);
  }
}

TEST(SpiDecode, AStopAskedBeforeTheRunIsKept) {
  std::vector<int64_t> edges;
  int64_t release = 0;
  SpiTestBus bus = FourWireFrame(16, &edges, &release);
  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  FourWire(cfg);
  bus.abort_ = 1;
  EXPECT_EQ(Analysis(&cfg), 0) << "the host's stop is not cleared by the run";
  EXPECT_EQ(bus.abort_, 1);
  EXPECT_EQ(cfg.progress, 1000);
}

TEST(SpiDecode, NoDataOrNoDecoderDecodesNothing) {
  std::vector<int64_t> edges;
  int64_t release = 0;
  SpiTestBus bus = FourWireFrame(16, &edges, &release);
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  FourWire(cfg);
  cfg.noData = [](void*) -> int32_t { return 1; };
  EXPECT_EQ(Analysis(&cfg), 0);
  EXPECT_EQ(cfg.progress, 1000);
}

TEST(SpiDecode, ExternalClockTakesEverySampleInsideTheFrame) {
  // "3 Wire-SPI" with the external clock of channel 3: SDA is read at every
  // sample while CS is low; 8 samples per byte.
  SpiTestBus bus;
  bus.Wait(10);
  bus.Set(0, false);
  const int64_t start = bus.Now();
  for (int i = 7; i >= 0; --i) {
    bus.Set(1, (0xB4 >> i) & 1);
    bus.Wait(1);
  }
  bus.Set(0, true);
  bus.Finish(10);
  int32_t clocks[16] = {3, -1};
  SetMsgInfo(kMsgValueList, clocks);
  const std::vector<SpiRecord> records = Decode(bus, [](_PLUGINCFG& cfg) {
    DefaultSettings(&cfg);
    spi::SetChannel(&cfg, 0, 0);
    spi::SetChannel(&cfg, 1, 1);
    spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptExternalClock));
  });
  int32_t none[16] = {-1};
  SetMsgInfo(kMsgValueList, none);
  ASSERT_GE(records.size(), 1u);
  EXPECT_EQ(records[0], (SpiRecord{1, {0xB4, 0}, start}));
}

TEST(SpiDecode, ARecordAskingForMoreThan64BitsAssemblesIn64) {
  SpiTestBus bus;
  bus.SetMode(Mode0());
  bus.Wait(10);
  bus.Select(true);
  bus.Word(~0ull, 0, 64);
  bus.Word(0x5, 0, 3);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(20);
  const std::vector<SpiRecord> records = Decode(
      bus,
      [](_PLUGINCFG& cfg) {
        FourWire(cfg);
        spi::SetReportWord(&cfg, spi::ReportWord(&cfg) | 0x1Fu | spi::kRptSizeHigh);  // 67 bits
        spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) & ~spi::kOptMsbFirst));
      },
      5);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].values, (std::vector<uint32_t>{~0u, ~0u, 0, 0}));
  EXPECT_EQ(records[1].kind, 5u);
}

TEST(SpiDecode, ClearDataArrayReleasesTheResults) {
  std::vector<int64_t> edges;
  int64_t release = 0;
  SpiTestBus bus = FourWireFrame(16, &edges, &release);
  ASSERT_EQ(Decode(bus, FourWire).size(), 3u);
  ClearDataArray();
  ClearDataArray();
  EXPECT_EQ(Decode(bus, FourWire).size(), 3u) << "a new run after the release";
}

TEST(SpiDecode, DrawItAndDeleteNotifyChangeNothing) {
  _PLUGINCFG cfg;
  std::memset(&cfg, 0x5A, sizeof cfg);
  _PLUGINCFG copy = cfg;
  EXPECT_EQ(DeleteNotify(&cfg), 1);
  EXPECT_EQ(DrawIt(), 1);
  EXPECT_EQ(std::memcmp(&cfg, &copy, sizeof cfg), 0);
}

}  // namespace
