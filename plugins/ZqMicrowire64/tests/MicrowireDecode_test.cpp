#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MicrowireChipSets.h"
#include "MicrowireTestBus.h"
#include "PluginLiveHost.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ZqMicrowire64Api.h"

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

using Bus = MicrowireTestBus;

std::string Join(const int32_t* codes, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "%s%08X", i ? " " : "", uint32_t(codes[i]));
    text += word;
  }
  return text;
}

// The cells of each report line after the header, as written.
std::vector<std::vector<std::string>> ReportRows(const std::string& report) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < report.size()) {
    const size_t end = report.find("\r\n", at);
    const std::string line = report.substr(at, end - at);
    at = end == std::string::npos ? report.size() : end + 2;
    if (line.rfind("|@01", 0) != 0) continue;
    const size_t comma = line.find(',', line.find("|@", 4));
    std::vector<std::string> cells;
    size_t k = comma + 1;
    while (k < line.size()) {
      std::string cell;
      size_t j = k + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        if (line[j] == '\\') ++j;
        cell += line[j];
      }
      cells.push_back(cell == " " ? "" : cell);
      k = j + 2;
    }
    rows.push_back(cells);
  }
  return rows;
}

class MicrowireDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    ASSERT_EQ(GetPluginInfo(&info), 1);
  }
  // Defaults (CS active high, rising edges), then the chip set and the
  // settings bits to clear and set.
  _PLUGINCFG& Bound(Bus& bus, int chipSet, uint32_t clear = 0, uint32_t set = 0) {
    bus.Finish(20);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    uint32_t word = uint32_t(cfg.settings[0].first);
    word = (word & ~(0xFFu << 15) & ~clear) | uint32_t(chipSet) << 15 | set;
    cfg.settings[0].first = int32_t(word);
    return cfg;
  }
  std::string Codes() {
    count = Analysis(&cfg);
    return Join(cfg.resultValues, count);
  }
  int64_t PositionOf(uint32_t code) const {
    for (int i = 0; i < count; ++i)
      if (uint32_t(cfg.resultValues[i]) == code) return int64_t(cfg.resultPositions[i]);
    return -1;
  }
  std::string Report() {
    static std::string text;
    text.clear();
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) text.append(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqMicrowire64.so");
    count = Analysis(&cfg);
    return text;
  }
  _PLUGINCFG cfg;
  int count = 0;
};

// A READ: start bit, opcode 10, the don't-care bit when the chip has one,
// the address, then the dummy bit and the words on DO.
void Read(Bus& b, int addressBits, bool dontCare, uint32_t address, std::vector<uint32_t> words,
          int dataBits) {
  b.Select();
  b.Field(0b110, 3);
  if (dontCare) b.Bit(false);
  b.Field(address, addressBits);
  b.Bit(false, Bus::kDo);
  for (uint32_t w : words) b.Field(w, dataBits, Bus::kDo);
  b.Release();
}

TEST_F(MicrowireDecode, CommandsOfTheChipSets) {
  struct Case {
    const char* name;
    int chipSet;
    std::function<void(Bus&)> traffic;
    const char* codes;
  };
  const Case cases[] = {
      {"93xx46A READ of 15h", 0, [](Bus& b) { Read(b, 7, false, 0x15, {0xA5}, 8); },
       "F0000000 D0000002 DF000015 6F000000 DE0000A5 F0000000 F0000000"},
      {"93xx56A READ: the don't-care bit before the address", 2,
       [](Bus& b) { Read(b, 8, true, 0x15, {0xA5}, 8); },
       "F0000000 D0000002 6E000000 DF000015 6F000000 DE0000A5 F0000000 F0000000"},
      {"93xx46B sequential READ of three words", 1,
       [](Bus& b) {
         Read(b, 6, false, 0x3F, {0x1234, 0xBEEF, 0x0001}, 16);
       },
       "F0000000 D0000002 DF00003F 6F000000 DE001234 DE00BEEF DE000001 F0000000 F0000000"},
      {"EWEN on 93xx66A: one command row, seven dummy bits", 4,
       [](Bus& b) {
         b.Select();
         b.Field(0b10011, 5);
         b.Field(0x55, 7);
         b.Release();
       },
       "F0000000 70000003 60000055 F0000000 F0000000"},
      {"EWDS and ERAL on 93xx46A", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b10000, 5);
         b.Field(0, 5);
         b.Release();
         b.Select();
         b.Field(0b10010, 5);
         b.Field(0, 5);
         b.Release();
       },
       "F0000000 80000000 60000000 F0000000 90000002 60000000 F0000000 F0000000"},
      {"WRAL with its word, then EWEN and a WRITE", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b10001, 5);
         b.Field(0, 5);
         b.Field(0x3C, 8);
         b.Release();
         b.Select();
         b.Field(0b10011, 5);
         b.Field(0, 5);
         b.Release();
         b.Select();
         b.Field(0b101, 3);
         b.Field(0x41, 7);
         b.Field(0x7E, 8);
         b.Release();
       },
       "F0000000 A0000001 60000000 AF00003C F0000000 70000003 60000000 F0000000 C0000001 CF000041 CE00007E "
       "F0000000 F0000000"},
      {"ERASE: no idle row after its address", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b111, 3);
         b.Field(0x22, 7);
         b.Release();
       },
       "F0000000 B0000003 BF000022 F0000000"},
      {"leading zeros before the start bit make no row", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0, 4);
         b.Field(0b111, 3);
         b.Field(0x01, 7);
         b.Release();
       },
       "F0000000 B0000003 BF000001 F0000000"},
      {"a frame cut after one address bit", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b110, 3);
         b.Bit(true);
         b.Release();
       },
       "F0000000 D0000002 50000000 F0000000 F0000000"},
      {"a frame cut inside the opcode", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b11, 2);
         b.Release();
       },
       "F0000000 50000000 F0000000 F0000000"},
      {"a frame cut inside a written word", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b101, 3);
         b.Field(0x41, 7);
         b.Field(0b101, 3);
         b.Release();
       },
       "F0000000 C0000001 CF000041 40000005 F0000000 F0000000"},
      {"a READ released before its dummy bit keeps the next command", 0,
       [](Bus& b) {
         b.Select();
         b.Field(0b110, 3);
         b.Field(0x15, 7);
         b.Release();
         b.Select();
         b.Field(0b111, 3);
         b.Field(0x22, 7);
         b.Release();
       },
       "F0000000 D0000002 DF000015 F0000000 B0000003 BF000022 F0000000"},
      {"clocks while chip select is released are no start bit", 0,
       [](Bus& b) {
         b.Field(0b111, 3);
         b.Select();
         b.Field(0b111, 3);
         b.Field(0x22, 7);
         b.Release();
       },
       "F0000000 B0000003 BF000022 F0000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    c.traffic(bus);
    Bound(bus, c.chipSet);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(MicrowireDecode, RowsBeginAtTheirFirstBitAndIdleFollowsTheFrame) {
  Bus bus;
  bus.Select();
  const int64_t start = bus.Bit(true);
  bus.Field(0b10, 2);
  const int64_t address = bus.Field(0x15, 7);
  const int64_t dummy = bus.Bit(false, Bus::kDo);
  const int64_t data = bus.Field(0xA5, 8, Bus::kDo);
  const int64_t lastBit = bus.Now() - 3 * bus.Quarter();
  bus.Wait(200);  // chip select stays long after the last bit
  bus.Release();
  Bound(bus, 0);
  Codes();
  EXPECT_EQ(PositionOf(0xD0000002), start);
  EXPECT_EQ(PositionOf(0xDF000015), address);
  EXPECT_EQ(PositionOf(0x6F000000), dummy);
  EXPECT_EQ(PositionOf(0xDE0000A5), data);
  ASSERT_EQ(count, 7);
  EXPECT_EQ(int64_t(cfg.resultPositions[5]), lastBit + 4 * bus.Quarter()) << "one clock after the last bit";
  EXPECT_EQ(int64_t(cfg.resultPositions[6]), bus.End() - 1) << "range end";

  // Released half a clock after the last bit: the release comes first.
  Bus early;
  early.Select();
  early.Field(0b111, 3);
  early.Field(0x22, 7);
  early.Field(0b101, 3);  // the next command's bits, then cut
  const int64_t cut = early.Now() - 3 * early.Quarter();
  early.Set(Bus::kCs, false);
  early.Wait(50);
  Bound(early, 0);
  Codes();
  ASSERT_GE(count, 2);
  EXPECT_EQ(int64_t(cfg.resultPositions[count - 2]), cut + 3 * early.Quarter());
}

TEST_F(MicrowireDecode, SettingsChooseEdgesLevelAndChipSet) {
  // Chip select active low, DI on the falling edge: the same READ, with
  // DI changing while SK is high.
  Bus bus(5, false);
  bus.Select();
  auto fallingBit = [&](bool level) {
    bus.Set(Bus::kSk, true);
    bus.Set(Bus::kDi, level);
    bus.Wait(5);
    bus.Set(Bus::kSk, false);
    bus.Wait(10);
    bus.Set(Bus::kSk, true);
    bus.Wait(5);
  };
  for (int bit : {1, 1, 1}) fallingBit(bit);
  for (int i = 6; i >= 0; --i) fallingBit((0x22 >> i) & 1);
  bus.Release();
  Bound(bus, 0, (1u << 12) | (1u << 13));
  EXPECT_EQ(Codes(), "F0000000 B0000003 BF000022 F0000000");

  // A layout-0 record: chip set in bits 12-15 (12 means chip set 0) and
  // the three options in the flags word.
  Bus read;
  Read(read, 7, false, 0x15, {0xA5}, 8);
  Bound(read, 0);
  cfg.optionBits = 0x1000 | (1u << 9);  // layout 0, DO on the rising edge
  cfg.settings[0].first = int32_t(12u << 12);
  EXPECT_EQ(Codes(), "F0000000 D0000002 DF000015 6F000000 DE0000A5 F0000000 F0000000");
  EXPECT_EQ((uint32_t(cfg.settings[0].first) >> 12) & 7, 7u) << "upgraded in the record";
  EXPECT_EQ(Codes(), "F0000000 D0000002 DF000015 6F000000 DE0000A5 F0000000 F0000000") << "decoded again";

  // A layout-2 chip-set id past the table decodes as chip set 0.
  Bound(read, 0x7F);
  EXPECT_EQ(Codes(), "F0000000 D0000002 DF000015 6F000000 DE0000A5 F0000000 F0000000");
  // Layout 1: family 1 (93xx56), organisation A.
  Bus r56;
  Read(r56, 8, true, 0x15, {0xA5}, 8);
  Bound(r56, 0);
  cfg.optionBits = 0x1001;
  cfg.settings[0].first = int32_t((1u << 18) | (7u << 12));
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(Codes(), "F0000000 D0000002 6E000000 DF000015 6F000000 DE0000A5 F0000000 F0000000");
}

TEST_F(MicrowireDecode, ReportLines) {
  Bus bus;
  Read(bus, 7, false, 0x15, {'H', 'i', '"', 0x01, 0x80, '5', '6', '7', '8', '9'}, 8);
  bus.Select();
  bus.Field(0b111, 3);
  bus.Field(0x22, 7);
  bus.Release();
  bus.Select();
  bus.Field(0b10011, 5);
  bus.Field(0, 5);
  bus.Release();
  bus.Select();
  bus.Field(0b101, 3);
  bus.Field(0x41, 7);
  bus.Field(0x7E, 8);
  bus.Release();
  bus.Select();
  bus.Field(0b110, 3);
  bus.Bit(true);
  bus.Release();
  Bound(bus, 0);
  const std::string report = Report();
  EXPECT_NE(report.find("Clock,Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII (D0 - D7),Information"),
            std::string::npos);
  const auto rows = ReportRows(report);
  using Row = std::vector<std::string>;
  const std::vector<Row> expected = {
      {"Read", "15", "48", "69", "22", "01", "80", "35", "36", "37", "Hi\"..567", ""},
      {"", "", "38", "39", "", "", "", "", "", "", "89", ""},
      {"Erase", "22", "", "", "", "", "", "", "", "", "", ""},
      {"Erase/Write Enable", "", "", "", "", "", "", "", "", "", "", ""},
      {"Write", "41", "7E", "", "", "", "", "", "", "", "~", ""},
      {"Read", "", "", "", "", "", "", "", "", "", "", "Unknown"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_GT(cfg.progress, 500) << "the report raises the second half of the progress";
  EXPECT_LE(cfg.progress, 1000);

  // Sixteen columns: the ten words share one line.
  Bus again;
  Read(again, 7, false, 0x15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 8);
  Bound(again, 0, 0, 1u << 8);
  const auto wide = ReportRows(Report());
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].size(), 20u);
  EXPECT_EQ(wide[0][11], "0A");
}

TEST_F(MicrowireDecode, ProgressOfARangeOfOneSample) {
  Bus bus;
  Read(bus, 7, false, 0x15, {0xA5}, 8);
  Bound(bus, 0);
  cfg.rangePoints[2] = 100;  // cursor A
  cfg.settings[0].first = int32_t((uint32_t(cfg.settings[0].first) & ~0xFFu) | 0x22);
  Report();
  EXPECT_EQ(cfg.progress, 1000);
}

TEST_F(MicrowireDecode, NoDataDecodesNothing) {
  Bus bus;
  Read(bus, 7, false, 0x15, {0xA5}, 8);
  Bound(bus, 0);
  cfg.noData = [](void*) -> int32_t { return 1; };
  EXPECT_EQ(Analysis(&cfg), 0);
  EXPECT_EQ(cfg.resultValues, nullptr);
}

TEST_F(MicrowireDecode, LiveProceduresGiveTheRowsAndReportOfAnalysis) {
  Bus bus;
  Read(bus, 7, false, 0x15, {0xA5, 0x5A}, 8);
  bus.Select();
  bus.Field(0b10001, 5);
  bus.Field(0, 5);
  bus.Field(0x3C, 8);
  bus.Release();
  Bound(bus, 0);
  const std::string report = Report();
  const std::string codes = Join(cfg.resultValues, count);
  const std::vector<uint64_t> positions(cfg.resultPositions, cfg.resultPositions + count);

  PluginLiveHost host;
  _PLUGINCFG live = cfg;
  live.writeOutput = nullptr;
  host.Bind(live, &Bus::Lookup);
  PluginCallbackTable table = host.Table();
  EXPECT_EQ(InitProc(&live, &table), 1);
  EXPECT_EQ(host.created, 2);
  ASSERT_EQ(DecodeProc(&live, &table), 1);
  std::vector<int32_t> words(host.words.begin(), host.words.end());
  EXPECT_EQ(Join(words.data(), int(words.size())), codes);
  EXPECT_EQ(std::vector<uint64_t>(host.times.begin(), host.times.end()), positions);
  EXPECT_EQ(ReportProc(&live, &table), 1);
  std::string rows;
  for (const auto& row : host.rows) rows += row.second;
  EXPECT_EQ(ReportRows(rows), ReportRows(report));
}

// Random captures and settings never read outside a table or crash: under
// the sanitizer build this is the check that counts.
TEST_F(MicrowireDecode, RandomCapturesRunClean) {
  std::mt19937 random(62);
  Bus bus;
  for (int frame = 0; frame < 40; ++frame) {
    bus.Select();
    const int bits = int(random() % 40);
    for (int i = 0; i < bits; ++i) bus.Bit(random() & 1, random() % 3 ? Bus::kDi : Bus::kDo);
    if (frame % 9 != 8) bus.Release();
  }
  Bound(bus, 0);
  const _PLUGINCFG base = cfg;
  static std::string sink;
  for (int round = 0; round < 300; ++round) {
    cfg = base;
    cfg.optionBits = uint16_t(random());
    cfg.flags = random() & ~(1u << 1);
    cfg.displayFormat = int32_t(random() % 7) - 1;
    for (int line = 0; line < 4; ++line) (&cfg.channelMap[0].first)[line] = int32_t(random() % 5);
    cfg.settings[0].first = int32_t(random());
    cfg.settings[0].second = int32_t(random());
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) sink.assign(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_fuzz");
    const int n = Analysis(&cfg);
    for (int i = 0; i < n; ++i) {
      char text[128];
      DataConv(&cfg, uint32_t(cfg.resultValues[i]), text, sizeof text);
    }
    char text[8];
    DataConv(&cfg, random(), text, sizeof text);
    char columns[16];
    GetReportColumnStr(&cfg, columns, sizeof columns);
  }
}

}  // namespace
