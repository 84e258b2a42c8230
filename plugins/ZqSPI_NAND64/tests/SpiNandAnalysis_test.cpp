#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpiNandTestDecode.h"

namespace {

using KindList = std::vector<int>;
enum { OP = 0, AD = 1, DU = 2, DA = 3, END = 4, PAIR = 5, EX = 8, ST = 9 };

const int kWinbond = 1, kMacronix = 2, kEsmt = 6;

int32_t Decode(SpiNandTestBus& bus, _PLUGINCFG& cfg, int vendor, int device, int startMode = 0,
               const std::function<void(_PLUGINCFG&)>& adjust = nullptr) {
  BindBus(bus, cfg, vendor, device, startMode);
  if (adjust) adjust(cfg);
  return Analysis(&cfg);
}

TEST(SpiNandAnalysis, CaptureWithoutCommandHasOpeningAndClosingEndAndTerminator) {
  SpiNandTestBus bus;
  bus.Idle(100);
  _PLUGINCFG cfg;
  const int32_t entries = Decode(bus, cfg, kWinbond, 0);
  ASSERT_EQ(entries, 5);
  const auto items = Items(cfg, entries);
  EXPECT_EQ(Kinds(items), (KindList{END, END}));
  EXPECT_EQ(items[0].time, 0);
  EXPECT_EQ(cfg.resultValues[4], 4) << "terminator word";
  EXPECT_EQ(int64_t(cfg.resultPositions[4]), bus.capture.End()) << "terminator at the end of the range";
}

TEST(SpiNandAnalysis, RefusesAMissingSampleRateAndACaptureTheHostCallsEmpty) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x06);
  bus.Deselect();
  _PLUGINCFG cfg;
  EXPECT_EQ(Decode(bus, cfg, kWinbond, 0, 0, [](_PLUGINCFG& c) { c.sampleRate = 0; }), 0);
  EXPECT_EQ(
      Decode(bus, cfg, kWinbond, 0, 0, [](_PLUGINCFG& c) { c.noData = [](void*) { return int32_t(1); }; }),
      0);
  EXPECT_EQ(Decode(bus, cfg, kWinbond, 0), 7) << "the same capture decodes with a rate";
}

TEST(SpiNandAnalysis, GetFeatureWithThreeStatusBytesGivesDataDataExtraAtTheDelayedTimes) {
  SpiNandTestBus bus(4, 2);
  bus.Idle(10);
  bus.Select();
  bus.Host(0x0F);
  bus.Host(0xC0);
  const int64_t firstFall = bus.Now();  // the flash's first bit goes out at the address's last fall
  bus.Flash(0x21);
  bus.Flash(0x22);
  bus.Flash(0x23);
  bus.Deselect();
  _PLUGINCFG cfg;
  // tCLQV 20 ns = 2 samples at 100 MHz
  const int32_t entries = Decode(bus, cfg, kWinbond, 0, 0, [](_PLUGINCFG& c) { SetTimes(c, 50, 20); });
  const auto items = Items(cfg, entries);
  ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DA, DA, EX, END}));
  EXPECT_EQ(items[1].value, 0x0Fu);
  EXPECT_EQ(items[2].value, 0xC0u);
  EXPECT_EQ(items[3].value, 0x21u);
  EXPECT_EQ(items[4].value, 0x22u);
  EXPECT_EQ(items[5].value, 0x23u);
  EXPECT_EQ(items[3].time, firstFall + 2) << "data out is timed at its falling edge plus the output delay";
}

TEST(SpiNandAnalysis, LatchOnRiseSamplesDataOutOnRisingEdgesWithoutDelay) {
  SpiNandTestBus bus(4, 2);
  bus.Select();
  bus.Host(0x0F);
  bus.Host(0xC0);
  const int64_t firstRise = bus.Now() + 4;
  bus.Flash(0x5A);
  bus.Deselect();
  _PLUGINCFG cfg;
  const int32_t entries =
      Decode(bus, cfg, kWinbond, 0, 0, [](_PLUGINCFG& c) { c.optionBits |= spinand::kOptLatchOnRise; });
  const auto items = Items(cfg, entries);
  ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DA, END}));
  EXPECT_EQ(items[3].value, 0x5Au);
  EXPECT_EQ(items[3].time, firstRise);
}

// A read after Set Feature: which table the opcode is looked up in follows
// the feature bytes the decode saw.
struct ModeCase {
  const char* name;
  int vendor, device, startMode;
  uint8_t featureData;
  uint8_t opcode;
  KindList expected;  // of the command after the Set Feature
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SpiNandReadMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SpiNandReadMode, FollowsTheFeatureRegister) {
  const ModeCase& c = GetParam();
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x1F);
  bus.Host(0xB0);
  bus.Host(c.featureData);
  bus.Deselect();
  bus.Select();
  bus.Host(c.opcode);
  for (int i = 0; i < 4; ++i) bus.Host(0x00);
  bus.Flash(0xA5);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items = Items(cfg, Decode(bus, cfg, c.vendor, c.device, c.startMode));
  ASSERT_GE(items.size(), 6u);
  const KindList setFeature{END, OP, AD, DA, END};
  EXPECT_EQ(Kinds(std::vector<SpiNandItem>(items.begin(), items.begin() + 5)), setFeature);
  EXPECT_EQ(Kinds(std::vector<SpiNandItem>(items.begin() + 5, items.end())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpiNandReadMode,
    ::testing::Values(
        // W25N01GV: BUF clear = Continuous Read, 03h without column and with 24 dummy bits.
        ModeCase{"WinbondBufClear", kWinbond, 0, 1, 0x00, 0x03, KindList{OP, DU, DU, DU, ST, ST, END}},
        // BUF set = Buffer Read, 03h with a column address and 8 dummy bits.
        ModeCase{"WinbondBufSet", kWinbond, 0, 0, 0x08, 0x03, KindList{OP, AD, DU, DA, DA, END}},
        // MX35UF1GE4AD: CONT (bit 2) set = Continuous Read.
        ModeCase{"MacronixContSet", kMacronix, 4, 1, 0x04, 0x03, KindList{OP, DU, DU, DU, ST, ST, END}},
        // CONT clear = Buffer Read, where 31h is a command of its own.
        ModeCase{"MacronixContClear31", kMacronix, 4, 0, 0x00, 0x31, KindList{OP, EX, EX, EX, EX, EX, END}},
        // In Continuous Read 31h is no command: pairs.
        ModeCase{"MacronixContSet31", kMacronix, 4, 1, 0x04, 0x31,
                 KindList{OP, PAIR, PAIR, PAIR, PAIR, PAIR, END}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(SpiNandAnalysis, ModeSwitchesBackAndForthWithinOneCapture) {
  SpiNandTestBus bus;
  for (uint8_t feature : {0x00, 0x08}) {
    bus.Select();
    bus.Host(0x1F);
    bus.Host(0xB0);
    bus.Host(feature);
    bus.Deselect();
    bus.Select();
    bus.Host(0x03);
    for (int i = 0; i < 3; ++i) bus.Host(0x00);
    bus.Deselect();
  }
  _PLUGINCFG cfg;
  const auto items = Items(cfg, Decode(bus, cfg, kWinbond, 0, 1));
  ASSERT_EQ(Kinds(items),
            (KindList{END, OP, AD, DA, END, OP, DU, DU, DU, END, OP, AD, DA, END, OP, AD, DU, END}));
  EXPECT_EQ(items[5].mode, 0) << "03h after BUF clear is made in Continuous Read";
  EXPECT_EQ(items[14].mode, 1);
}

// CS# high inside a command: a pulse shorter than the deselect time is
// ignored, a longer one ends the command at its rise.
struct DeselectCase {
  const char* name;
  int deselectNs;
  int64_t pulse;
  bool ends;
};

void PrintTo(const DeselectCase& c, std::ostream* os) { *os << c.name; }

class SpiNandDeselect : public ::testing::TestWithParam<DeselectCase> {};

TEST_P(SpiNandDeselect, EndsTheCommandOnlyWhenLongEnough) {
  const DeselectCase& c = GetParam();
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x02);  // program load, 2112 bytes
  bus.Host(0x00, 1, 16);
  bus.Host(0x11);
  const int64_t rise = bus.Now();
  bus.CsPulse(c.pulse);
  bus.Host(0x22);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items =
      Items(cfg, Decode(bus, cfg, kWinbond, 0, 1, [&](_PLUGINCFG& x) { SetTimes(x, c.deselectNs, 15); }));
  if (c.ends) {
    ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DA, END, OP, END}));
    EXPECT_EQ(items[4].time, rise);
    EXPECT_EQ(items[5].value, 0x22u) << "the next byte is read as a new opcode";
  } else {
    ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DA, DA, END}));
    EXPECT_EQ(items[4].value, 0x22u);
  }
}

INSTANTIATE_TEST_SUITE_P(Pulses, SpiNandDeselect,
                         ::testing::Values(DeselectCase{"ShortPulse", 100, 5, false},  // 10 samples needed
                                           DeselectCase{"LongPulse", 100, 12, true},
                                           DeselectCase{"ZeroDeselectTime", 0, 1, true}),
                         [](const ::testing::TestParamInfo<DeselectCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SpiNandAnalysis, ThreeAddressBytesMergeIntoOneItemMostSignificantFirst) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x13);
  bus.Host(0x01);
  bus.Host(0x02);
  bus.Host(0x03);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items = Items(cfg, Decode(bus, cfg, kWinbond, 0));
  ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, END}));
  EXPECT_EQ(items[2].value, 0x010203u);
}

TEST(SpiNandAnalysis, UnknownOpcodeGivesPairsUntilDeselect) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0xFF);  // no RESET row on ESMT tables
  bus.Pair(0x12, 0x34);
  bus.Pair(0x56, 0x78);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items = Items(cfg, Decode(bus, cfg, kEsmt, 0));
  ASSERT_EQ(Kinds(items), (KindList{END, OP, PAIR, PAIR, END}));
  EXPECT_EQ(items[2].value, 0x1234u);
  EXPECT_EQ(items[3].value, 0x5678u);
}

TEST(SpiNandAnalysis, HoldLowStopsCountingSingleBitEdgesOnlyWhenReferred) {
  for (bool refer : {false, true}) {
    SpiNandTestBus bus;
    bus.Select();
    bus.capture.Set(5, false);  // HOLD# low: two clocks the flash ignores
    bus.Host(0x3, 1, 2);
    bus.capture.Set(5, true);
    bus.Host(0x06);
    bus.Deselect();
    _PLUGINCFG cfg;
    const auto items = Items(cfg, Decode(bus, cfg, kWinbond, 0, 0, [&](_PLUGINCFG& c) {
                               if (refer)
                                 spinand::SetOptionWord(&c, spinand::OptionWord(&c) | spinand::kHoldBit);
                             }));
    ASSERT_GE(items.size(), 2u);
    if (refer)
      EXPECT_EQ(items[1].value, 0x06u) << "edges under HOLD# are not counted";
    else
      EXPECT_EQ(items[1].value, 0xC1u) << "the held clocks are the first two bits";
  }
}

TEST(SpiNandAnalysis, QuadReadTakesFourBitsPerClock) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x6B);  // W25N01GV Buffer Read: A2 D8 outx4
  bus.Host(0x0010, 1, 16);
  bus.Host(0x00);
  bus.Flash(0x9C, 4);
  bus.Flash(0x3E, 4);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items = Items(cfg, Decode(bus, cfg, kWinbond, 0, 1));
  ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DU, DA, DA, END}));
  EXPECT_EQ(items[2].value, 0x10u);
  EXPECT_EQ(items[4].value, 0x9Cu);
  EXPECT_EQ(items[5].value, 0x3Eu);
}

TEST(SpiNandAnalysis, DoubleRateCommandTakesAddressDummyAndDataOnBothEdges) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x0D);  // W25N01JW Buffer Read: A2 D16 out, address and data on both edges
  bus.DoubleRate(0x0123, 16, false);
  bus.DoubleRate(0xA55A, 16, false);
  bus.DoubleRate(0xC3, 8, true);
  bus.DoubleRate(0x3C, 8, true);
  bus.Deselect();
  _PLUGINCFG cfg;
  const auto items = Items(
      cfg, Decode(bus, cfg, kWinbond, 2, 1, [](_PLUGINCFG& c) { c.optionBits |= spinand::kOptLatchOnRise; }));
  ASSERT_EQ(Kinds(items), (KindList{END, OP, AD, DU, DU, DA, DA, END}));
  EXPECT_EQ(items[2].value, 0x0123u);
  EXPECT_EQ(items[3].value, 0xA5u);
  EXPECT_EQ(items[4].value, 0x5Au);
  EXPECT_EQ(items[5].value, 0xC3u);
  EXPECT_EQ(items[6].value, 0x3Cu);
  EXPECT_EQ(items[6].time - items[5].time, 8 * 4) << "a byte takes eight edges, four clocks";
}

TEST(SpiNandAnalysis, AbortKeepsTheItemsSoFarAndTheTerminator) {
  SpiNandTestBus bus;
  bus.Select();
  bus.Host(0x06);
  bus.Deselect();
  _PLUGINCFG cfg;
  const int32_t entries = Decode(bus, cfg, kWinbond, 0, 0, [](_PLUGINCFG& c) { *c.abortFlag = 1; });
  ASSERT_EQ(entries, 3) << "the opening item and the terminator";
  EXPECT_EQ(cfg.resultValues[2], 4);
}

}  // namespace
