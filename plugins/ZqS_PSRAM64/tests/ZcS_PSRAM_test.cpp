#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "PsramTestDecode.h"

namespace {

using Words = std::vector<uint32_t>;

Words WordsOf(const std::vector<PsramItem>& items) {
  Words words;
  for (const PsramItem& item : items) words.push_back(item.word);
  return words;
}

// Command, four address bytes, then a latency of clocks.
void Header(PsramTestBus& bus, uint8_t command, uint32_t address, int latencyClocks) {
  bus.Begin();
  bus.Clock(command);
  for (int shift = 24; shift >= 0; shift -= 8) bus.Clock((address >> shift) & 0xFF);
  for (int i = 0; i < latencyClocks; ++i) bus.Clock(0);
}

int32_t DecodeBus(PsramTestBus& bus, _PLUGINCFG& cfg, uint32_t busWord = 0) {
  BindPsram(bus, cfg);
  psram::SetBusWord(&cfg, busWord);
  return Analysis(&cfg);
}

TEST(PsramDecode, SyncReadWithDefaultLatency) {
  PsramFolder folder;  // default latency file
  PsramTestBus bus;
  bus.Wait(10);
  Header(bus, 0x00, 0x00001234, 5);
  bus.Strobe(0xA1);
  bus.Strobe(0xB2);
  bus.Strobe(0xC3);
  bus.End();
  _PLUGINCFG cfg;
  const int32_t count = DecodeBus(bus, cfg);
  const Words expected = {0xF0000000, 0xF0000000, 0xE0000000, 0xD0000000, 0xC0000000, 0xB0000012,
                          0xA0000034, 0x20000002, 0x20000003, 0x20000004, 0x20000005, 0x10000000,
                          0x900000A1, 0x900000B2, 0x900000C3, 0xF0000000, 0xF0000000};
  const auto items = PsramItems(cfg, count);
  EXPECT_EQ(WordsOf(items), expected);
  EXPECT_EQ(count, int32_t(expected.size()) - 1) << "the closing idle item is not counted";
  EXPECT_EQ(items.back().time, bus.capture.End());
  EXPECT_EQ(items[1].time, 14) << "transaction start at CS fall";
  EXPECT_TRUE(QFile::exists(folder.ParamsPath())) << "a missing latency file is written with the defaults";
  QFile file(folder.ParamsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), kPsramParamsDefault);
}

TEST(PsramDecode, GlobalResetWaitsForTheNextTransaction) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.Begin();
  bus.Clock(0xFF);
  bus.Clock(0x12);
  bus.Clock(0x34);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg));
  EXPECT_EQ(WordsOf(items), (Words{0xF0000000, 0xF0000000, 0xE00000FF, 0xF0000000, 0xF0000000}));
}

TEST(PsramDecode, ModeRegisterReadHasPlaceholdersAndARegisterAddress) {
  PsramFolder folder;
  PsramTestBus bus;
  Header(bus, 0x40, 0x00000004, 5);
  bus.Strobe(0x5A);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg));
  const Words expected = {0xF0000000, 0xF0000000, 0xE0000040, 0x10000000, 0x10000000,
                          0x10000000, 0x70000004, 0x20000002, 0x20000003, 0x20000004,
                          0x20000005, 0x10000000, 0x9000005A, 0xF0000000, 0xF0000000};
  EXPECT_EQ(WordsOf(items), expected);
}

TEST(PsramDecode, ModeRegisterWriteTakesOneWordOnTheNextClock) {
  PsramFolder folder;
  PsramTestBus bus;
  Header(bus, 0xC0, 0x00000008, 0);
  bus.Clock(0x3C);
  bus.Clock(0x99);
  bus.Clock(0x98);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg));
  const Words expected = {0xF0000000, 0xF0000000, 0xE00000C0, 0x10000000, 0x10000000,
                          0x10000000, 0x70000008, 0x9000003C, 0xF0000000, 0xF0000000};
  EXPECT_EQ(WordsOf(items), expected);
}

TEST(PsramDecode, DqsDelayTakesTheLevelsThatHeldAtEdgePlusDelay) {
  PsramFolder folder;
  PsramTestBus bus;
  Header(bus, 0x00, 0, 5);
  bus.Data(0x11, 8);
  bus.Wait(3);
  const int64_t edge = bus.Now();
  bus.capture.Set(2, true);  // DQS1 rises with 0x11 on the lines
  bus.Wait(5);
  bus.Data(0x22, 8);  // next transition 5 samples after the edge
  bus.capture.Set(2, false);
  bus.Wait(8);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg, 2u << 28));
  ASSERT_GE(items.size(), 3u);
  const PsramItem& data = items[items.size() - 3];
  EXPECT_EQ(data.word, 0x90000011u);
  EXPECT_EQ(data.time, edge + 2);
}

TEST(PsramDecode, SixteenBitBusReadsWordsOnDqs2WhenItIsLow) {
  PsramFolder folder;
  PsramTestBus bus;
  Header(bus, 0x20, 0x00ABCDEF, 3);
  bus.Strobe(0xBEEF, 16, 19);
  bus.End();
  _PLUGINCFG cfg;
  BindPsram(bus, cfg);
  cfg.channelsInUse = 20;
  psram::SetBusWord(&cfg, 1u << 4);
  const auto items = PsramItems(cfg, Analysis(&cfg));
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[items.size() - 3].word, 0x8000BEEFu);
  EXPECT_EQ(items[3].word, 0xD0000000u);
  EXPECT_EQ(items[6].word, 0xA00000EFu);
}

TEST(PsramDecode, DdrTakesTheSecondAndFourthAddressBytesOnFallingEdges) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.Begin();
  bus.Clock(0x80);
  bus.ClockDdr(0x01, 0x02);
  bus.ClockDdr(0x03, 0x04);
  bus.Clock(0);
  bus.Clock(0);
  bus.Clock(0);
  bus.ClockDdr(0x61, 0x62);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg, 1));
  const Words expected = {0xF0000000, 0xF0000000, 0xE0000080, 0xD0000001, 0xC0000002, 0xB0000003, 0xA0000004,
                          0x20000002, 0x20000003, 0x10000000, 0x90000061, 0x90000062, 0xF0000000, 0xF0000000};
  EXPECT_EQ(WordsOf(items), expected);
}

TEST(PsramDecode, CommandWithoutLatencyEntryCountsToTheEndOfTheTransaction) {
  PsramFolder folder("[CMD],0x20,\n[Latency],7,\n");
  PsramTestBus bus;
  Header(bus, 0x00, 0, 3);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg));
  const Words expected = {0xF0000000, 0xF0000000, 0xE0000000, 0xD0000000, 0xC0000000, 0xB0000000,
                          0xA0000000, 0x20000002, 0x20000003, 0x20000004, 0xF0000000, 0xF0000000};
  EXPECT_EQ(WordsOf(items), expected);
}

TEST(PsramDecode, TransactionRunningAtTheRangeStartIsSkipped) {
  PsramFolder folder;
  PsramTestBus bus;
  bus.capture.Set(0, false);  // CS low from the first sample
  bus.Clock(0xFF);
  bus.End();
  bus.Begin();
  bus.Clock(0xFF);
  bus.End();
  _PLUGINCFG cfg;
  const auto items = PsramItems(cfg, DecodeBus(bus, cfg));
  EXPECT_EQ(WordsOf(items), (Words{0xF0000000, 0xF0000000, 0xF0000000, 0xE00000FF, 0xF0000000, 0xF0000000}));
}

TEST(PsramDecode, AbortAndEmptyRangeGiveNoItems) {
  PsramFolder folder;
  PsramTestBus bus;
  Header(bus, 0x00, 0, 5);
  bus.End();
  _PLUGINCFG cfg;
  BindPsram(bus, cfg);
  *cfg.abortFlag = 1;
  EXPECT_EQ(Analysis(&cfg), 0);
  *cfg.abortFlag = 0;
  cfg.rangePoints[2] = cfg.rangePoints[0];
  psram::SetRangeWord(&cfg, 2u << 16);  // cursor A at the end: empty range
  EXPECT_EQ(Analysis(&cfg), 0);
}

// The latency file's grammar.
struct ParamsCase {
  const char* name;
  const char* text;
  bool whole;
  std::vector<std::pair<int32_t, int32_t>> latencies;  // command, latency
};

void PrintTo(const ParamsCase& c, std::ostream* os) { *os << c.name; }

class PsramParams : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(PsramParams, Reads) {
  const ParamsCase& c = GetParam();
  PsramLatencyTable table;
  EXPECT_EQ(table.Parse(c.text), c.whole);
  for (const auto& [command, latency] : c.latencies) EXPECT_EQ(table.Latency(command), latency) << command;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PsramParams,
    ::testing::Values(
        ParamsCase{
            "Default", kPsramParamsDefault, true, {{0x00, 5}, {0x40, 5}, {0x20, 3}, {0xA0, 3}, {0x11, 9999}}},
        ParamsCase{"OnePair", "[CMD],0x20\n[Latency],7\n", true, {{0x20, 7}, {0x00, 9999}, {0x40, 9999}}},
        ParamsCase{"DecimalCode", "[CMD],32,\n[Latency],7,\n", true, {{0x20, 7}}},
        ParamsCase{"CapitalXRefused",
                   "[CMD],0x40,\n[Latency],2,\n[CMD],0X20,\n[Latency],7,\n",
                   false,
                   {{0x40, 2}, {0x20, 9999}}},
        ParamsCase{"BlankLineStops",
                   "[CMD],0x00,\n[Latency],4,\n\n[CMD],0x20,\n[Latency],6,\n",
                   false,
                   {{0x00, 4}, {0x20, 9999}}},
        ParamsCase{
            "LastCodeOfALineCounts", "[CMD],0x20,0x40,\n[Latency],6,\n", true, {{0x40, 6}, {0x20, 9999}}},
        ParamsCase{"XSkipsAnEntry",
                   "[CMD],0x20,\n[Latency],x,\n[CMD],0x40,\n[Latency],2,\n",
                   true,
                   {{0x20, 9999}, {0x40, 2}}},
        ParamsCase{
            "LaterEntryWins", "[CMD],0x20,\n[Latency],6,\n[CMD],0x20,\n[Latency],8,\n", true, {{0x20, 8}}},
        ParamsCase{"WindowsLineEnds", "[CMD],0x20,\r\n[Latency],6,\r\n", true, {{0x20, 6}}},
        ParamsCase{"UnknownKeyword", "[Cmd],0x20,\n", false, {{0x20, 9999}}},
        ParamsCase{"BadLatency", "[CMD],0x20,\n[Latency],seven,\n", false, {{0x20, 9999}}}),
    [](const ::testing::TestParamInfo<ParamsCase>& info) { return std::string(info.param.name); });

TEST(PsramParamsFile, ReadingStopsAtTheLastEntryKeepingThePairsSoFar) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "[CMD]," + std::to_string(i) + ",\n[Latency]," + std::to_string(i % 7) + ",\n";
  PsramLatencyTable table;
  EXPECT_FALSE(table.Parse(text));
  EXPECT_EQ(table.Latency(255), 255 % 7);
  EXPECT_EQ(table.Latency(256), 9999) << "no entry is written past the 256th";
  EXPECT_EQ(table.At(255).code, 255);
}

TEST(PsramParamsFile, AnExistingFileIsNeverRewritten) {
  PsramFolder folder("[CMD],0x20,\n[Latency],1,\n");
  EXPECT_TRUE(WritePsramParamsDefault());
  PsramLatencyTable table;
  EXPECT_TRUE(ReadPsramParams(table));
  EXPECT_EQ(table.Latency(0x20), 1);
  QFile::remove(folder.ParamsPath());
  EXPECT_FALSE(ReadPsramParams(table));
  EXPECT_TRUE(WritePsramParamsDefault());
  EXPECT_TRUE(ReadPsramParams(table));
  EXPECT_EQ(table.Latency(0x20), 3);
}

}  // namespace
