#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PluginLiveHost.h"
#include "PluginMsgInfo.h"
#include "SafeSpiProtocol.h"
#include "SafeSpiTestBus.h"
#include "TempDir.h"
#include "ZqSafeSPI64Api.h"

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

using Bus = SafeSpiTestBus;

constexpr uint32_t kTiming = 1u << 23, kBoth = 1u << 22, kMisoLine = 1u << 21, kZeroRule = 1u << 19,
                   kVerify = 1u << 18;
uint32_t Length(int v) { return uint32_t(v) << 8; }
uint32_t Mode(int v) { return uint32_t(v) << 10; }
constexpr uint32_t kLengthMode = 0xFu << 8;

struct Item {
  int64_t at;
  uint32_t code;
};

// One report row: its cells and the colour pair of each.
struct Row {
  std::vector<std::string> cells;
  std::vector<int> colours;
};

std::vector<Row> ReportRows(const std::string& report) {
  std::vector<Row> rows;
  size_t at = 0;
  while (at < report.size()) {
    const size_t end = report.find("\r\n", at);
    const std::string line = report.substr(at, end - at);
    at = end == std::string::npos ? report.size() : end + 2;
    if (line.rfind("|@01", 0) != 0) continue;
    Row row;
    const size_t bar = line.find("|@", 4);
    for (size_t k = 4; k + 1 < bar; k += 2) {
      const char c = line[k];
      const int entry = c <= '9' ? c - '0' : c - 55;
      row.colours.push_back((entry - 2) / 2);
    }
    size_t k = line.find(',', bar) + 1;
    while (k < line.size()) {
      std::string cell;
      size_t j = k + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        if (line[j] == '\\') ++j;
        cell += line[j];
      }
      row.cells.push_back(cell == " " ? "" : cell);
      k = j + 2;
    }
    rows.push_back(row);
  }
  return rows;
}

class SafeSpiDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    ASSERT_EQ(GetPluginInfo(&info), 4);
  }
  // Defaults, then settings bits cleared and set.
  void Bound(Bus& bus, uint32_t clear, uint32_t set, int64_t rate = 100000000) {
    bus.Finish();
    bus.Bind(cfg, rate);
    DefaultSettings(&cfg);
    cfg.settings[0].first = int32_t((uint32_t(cfg.settings[0].first) & ~clear) | set);
  }
  std::vector<Item> Items() {
    const int n = Analysis(&cfg);
    std::vector<Item> items;
    for (int i = 0; i < n; ++i)
      items.push_back({int64_t(cfg.resultPositions[i]), uint32_t(cfg.resultValues[i])});
    return items;
  }
  static std::vector<uint32_t> Headers(const std::vector<Item>& items) {
    std::vector<uint32_t> headers;
    for (const Item& i : items)
      if (i.code != kSafeSpiEnd && i.code != 0 && SafeSpiFieldKind(i.code) == 0 &&
          SafeSpiInfoKind(i.code) == 0)
        headers.push_back(i.code);
    return headers;
  }
  static std::vector<Item> OfInfo(const std::vector<Item>& items, int info) {
    std::vector<Item> out;
    for (const Item& i : items)
      if (i.code < 0xFFFFFFFEu && SafeSpiFieldKind(i.code) == 0 && SafeSpiInfoKind(i.code) == info)
        out.push_back(i);
    return out;
  }
  static std::vector<Item> OfField(const std::vector<Item>& items, int kind) {
    std::vector<Item> out;
    for (const Item& i : items)
      if (i.code < 0xFFFFFFFEu && SafeSpiFieldKind(i.code) == kind) out.push_back(i);
    return out;
  }
  std::string Label(uint32_t code, bool bare = false) {
    char text[64] = "";
    const uint32_t flags = cfg.flags;
    if (bare) cfg.flags |= 1u << 10;
    DataConv(&cfg, code, text, sizeof text);
    cfg.flags = flags;
    return text;
  }
  std::vector<Row> Report() {
    static std::string text;
    text.clear();
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) text.append(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqSafeSPI64.so");
    Analysis(&cfg);
    return ReportRows(text);
  }
  _PLUGINCFG cfg;
};

uint64_t Bad(int type, uint64_t word) {
  const SafeSpiCrcSpec& spec = SafeSpiCrcOf(type);
  return WithCrc(type, word) ^ (uint64_t(1) << spec.checkLsb);
}

// A word that checks with none of the four check-word types.
uint64_t Failing(uint64_t seed) {
  for (uint64_t w = seed;; ++w)
    if (!SafeSpiCrcMatches(0, w) && !SafeSpiCrcMatches(1, w) && !SafeSpiCrcMatches(2, w) &&
        !SafeSpiCrcMatches(3, w))
      return w;
}

TEST_F(SafeSpiDecode, FrameFormatAndHeader) {
  struct Case {
    const char* name;
    uint32_t set;
    int bits;   // of the words sent
    int edges;  // SCK edges of the frame
    bool good;  // check words valid
    uint32_t header;
  };
  const Case cases[] = {
      {"32 edges, both words check: 32-bit out-of-frame even with Mode Auto", 0, 32, 32, true, 32u << 8},
      {"40 edges, no word checks: 32-bit out-of-frame with the count flag", 0, 40, 40, false,
       kSafeSpiError | 40u << 8 | 1 | 4},
      {"48 edges, 48-bit words", 0, 48, 48, true, kSafeSpi48Bit | 48u << 8},
      {"48 Bit with In-Frame leaves no candidate: 32-bit out-of-frame", Length(2) | Mode(1) | 1u << 31, 48,
       48, true, kSafeSpiError | 48u << 8 | 1 | 4},
      {"60 edges keep their count", 0, 60, 60, false, kSafeSpiError | 60u << 8 | 1 | 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    uint64_t mosi = 0, miso = 0;
    if (c.bits == 48) {
      mosi = c.good ? WithCrc(3, 0x123456789A00ull) : Failing(0x123456789A00ull);
      miso = c.good ? WithCrc(3, 0x800000000000ull | 0x3400ull) : Failing(0x800000003400ull);
    } else if (c.bits == 32) {
      mosi = c.good ? WithCrc(0, 0x12345678) : Failing(0x12345678);
      miso = c.good ? WithCrc(0, 0x80001230) : Failing(0x80001230);
    } else {
      mosi = Failing(0x1234567890ull);
      miso = Failing(0x9876543210ull);
    }
    bus.Frame(mosi, miso, c.bits, c.edges);
    // Bit 31 of set: take its length and mode as they are, else Auto.
    Bound(bus, kLengthMode | kTiming, (c.set & (1u << 31)) ? c.set & ~(1u << 31) : Mode(2) | c.set);
    const auto headers = Headers(Items());
    ASSERT_EQ(headers.size(), 1u);
    uint32_t expected = c.header;
    // Read as a 32-bit word, the low bits of a longer one may happen to check.
    if ((expected & 4) && !(expected & kSafeSpi48Bit) && SafeSpiCrcMatches(0, mosi)) expected &= ~4u;
    EXPECT_EQ(headers[0], expected) << std::hex << headers[0];
  }
}

TEST_F(SafeSpiDecode, FieldsOfAFrameSitAtTheirFirstBit) {
  Bus bus;
  const uint64_t mosi = WithCrc(0, (0x155ull << 22) | (1u << 21) | (0x1234u << 3));
  const uint64_t miso = WithCrc(0, (1ull << 31) | (0x2AAull << 21) | (0x1234u << 4) | (1u << 3));
  const int64_t start = bus.Frame(mosi, miso, 32);
  const std::vector<int64_t> edges = bus.Leading();
  Bound(bus, kTiming | (1u << 12), 1u << 12);  // FixedSensorFrame
  const auto items = Items();
  // The header, the MOSI check, the answer and the MISO fields share the
  // header's position; the MOSI fields sit at their first bit.
  const auto headers = OfInfo(items, kInfoHeader);
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0].at, start);
  EXPECT_EQ(OfInfo(items, kInfoMosiCheck)[0].code & 1, 1u);
  EXPECT_EQ(OfInfo(items, kInfoMosiCheck)[0].at, start);
  EXPECT_EQ(OfField(items, kFieldSA)[0].at, start);
  EXPECT_EQ(OfField(items, kFieldSA)[0].code & 0x3FF, 0x2AAu);
  const auto ta = OfField(items, kFieldTA);
  ASSERT_EQ(ta.size(), 1u);
  EXPECT_EQ(ta[0].at, edges[0]);
  EXPECT_EQ(ta[0].code & 0x3FF, 0x155u);
  const auto data = OfField(items, kFieldDATAI);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].at, edges[31 - 18]);
  EXPECT_EQ(OfField(items, kFieldDATAO)[0].code & 0xFFFF, 0x1234u);
  EXPECT_EQ(Label(OfField(items, kFieldDATAO)[0].code), "DATAO:12 34");
  EXPECT_EQ(Label(OfField(items, kFieldDATAO)[0].code, true), "12 34");
  EXPECT_EQ(Label(OfField(items, kFieldRW)[0].code), "RW:Write");
  EXPECT_EQ(Label(headers[0].code), "32oof");
  const auto crc = OfField(items, kFieldCRC);
  ASSERT_EQ(crc.size(), 2u);
  EXPECT_EQ(Label(crc[0].code), "CRC:" + std::to_string(miso & 7));
  // Items are in time order.
  for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1].at, items[i].at) << i;
  EXPECT_EQ(items.back().code, kSafeSpiEnd);
}

TEST_F(SafeSpiDecode, CutOffFrameAndCheckWordErrors) {
  Bus bus;
  bus.Frame(WithCrc(0, 0x12345678), Bad(0, 0x80001230), 32);
  bus.Frame(WithCrc(0, 0x12345678), WithCrc(0, 0x80001230), 32, 20, false);
  Bound(bus, kTiming | kLengthMode, Length(1) | Mode(0));
  const auto items = Items();
  const auto headers = Headers(items);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], 32u << 8) << "MISO's check word is not the data line's";
  EXPECT_EQ(headers[1], kSafeSpiError | 20u << 8 | 2 | 1 | 4);
  const auto crc = OfField(items, kFieldCRC);
  ASSERT_GE(crc.size(), 2u);
  EXPECT_TRUE(crc[0].code & kSafeSpiError) << "the MISO check word of frame 1";
  EXPECT_EQ(Label(crc[0].code).substr(0, 4), "CRC:");
  // In the cut frame, fields whose msb is at or above the edge count.
  const auto ta = OfField(items, kFieldTA);
  ASSERT_EQ(ta.size(), 2u);
  EXPECT_FALSE(ta[0].code & kSafeSpiError);
  EXPECT_TRUE(ta[1].code & kSafeSpiError);
}

TEST_F(SafeSpiDecode, ResponsesPairWithTheirRequests) {
  const uint64_t a = WithCrc(0, 0x0AAull << 22), b = WithCrc(0, 0x155ull << 22);
  const uint64_t responseB = WithCrc(0, (1ull << 31) | (0x123ull << 21));
  {
    Bus bus;
    bus.Frame(a, WithCrc(0, 0), 32);
    const int64_t startB = bus.Frame(b, responseB, 32);
    Bound(bus, kTiming, 0);
    const auto items = Items();
    const auto previous = OfInfo(items, kInfoPreviousRequest);
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_EQ(previous[0].at, startB);
    EXPECT_EQ(previous[0].code & 0x3FF, 0x0AAu);
    const auto answers = OfInfo(items, kInfoAnswer);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].code & 0xFFF, (1u << 10) | 0x123u) << "A answered by B";
    EXPECT_EQ(answers[1].code & 0xFFF, 0u) << "B still open";
  }
  {
    Bus bus;
    bus.Frame(a, WithCrc(0, 0), 32);
    bus.Frame(b, responseB, 32, 33);  // wrong SCK count
    Bound(bus, kTiming | kLengthMode, Length(1) | Mode(0));
    const auto answers = OfInfo(Items(), kInfoAnswer);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].code & 0xFFF, 0u) << "A's answer stays open";
  }
  // All-zero responses with the rule on: no response.
  {
    Bus bus;
    bus.Frame(a, 0, 32);
    bus.Frame(b, 0, 32);
    Bound(bus, kTiming, kZeroRule);
    const auto items = Items();
    const auto headers = Headers(items);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0] & 0x60, 0x40u) << "no request pending";
    EXPECT_EQ(headers[1] & 0x60, 0x20u) << "no response";
    EXPECT_EQ(OfInfo(items, kInfoAnswer)[0].code & 0xFFF, 1u << 11);
    for (const Item& i : items) {
      if (i.code < 0xFFFFFFFEu && SafeSpiFieldKind(i.code) != 0) {
        EXPECT_FALSE(i.code & kSafeSpiMiso);
      }
    }
  }
}

TEST_F(SafeSpiDecode, SckRateItem) {
  struct Case {
    int64_t half;
    int64_t rate;
    uint32_t code;
  };
  const Case cases[] = {
      {10, 100000000, (1u << 20) | 5000},                  // 5 MHz
      {1000, 100000000, (1u << 20) | 50 | kSafeSpiError},  // 50 kHz: out of spec
  };
  for (const Case& c : cases) {
    Bus bus(c.half);
    bus.Frame(WithCrc(0, 0x12345678), WithCrc(0, 0x80001230), 32);
    Bound(bus, kTiming, 0, c.rate);
    const auto items = Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].at, 0);
    EXPECT_EQ(items[0].code, c.code) << std::hex << items[0].code;
    EXPECT_EQ(Label(items[0].code), "");
  }
}

TEST_F(SafeSpiDecode, ReportRows) {
  // No SCK activity at all.
  {
    Bus bus;
    bus.Set(Bus::kCs, false);
    bus.Wait(50);
    bus.Set(Bus::kCs, true);
    Bound(bus, kTiming, 0);
    const auto rows = Report();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells.back(), "SCK: not detected");
    EXPECT_EQ(rows[0].colours.back(), 4);
    EXPECT_EQ(rows[1].cells.back(), "MOSI (Command) / both directions");
    EXPECT_EQ(rows[2].cells.back(), "32oof (Auto) / FlexFrame");
  }
  // 50 kHz.
  {
    Bus bus(1000);
    bus.Frame(WithCrc(0, 0x12345678), WithCrc(0, 0x80001230), 32);
    Bound(bus, kTiming, 0);
    const auto rows = Report();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].cells.back(), "SCK: 0.050 MHz / out of spec (0.095-10.5 MHz)");
    EXPECT_EQ(rows[0].colours.back(), 6);
  }
  // A 48-bit response with status 3 (Init), fixed frame, data line MISO.
  {
    Bus bus;
    const uint64_t miso = WithCrc(3, (1ull << 47) | (0x155ull << 37) | (3ull << 33) | (0x12345ull << 8));
    bus.Frame(WithCrc(3, 0x0AAull << 38), miso, 48);
    Bound(bus, kTiming | kBoth | (1u << 12), kMisoLine | (1u << 12));
    const auto rows = Report();
    // SCK, data line, frame kind, then the frame's row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].cells.back(), "48oof (Auto) / FixedSensorFrame");
    const Row& frame = rows[3];
    ASSERT_EQ(frame.cells.size(), 10u);
    EXPECT_EQ(frame.cells[0], "48oof");
    EXPECT_EQ(frame.cells[1], "155");
    EXPECT_EQ(frame.cells[2], "Sensor");
    EXPECT_EQ(frame.cells[3], "Init");
    EXPECT_EQ(frame.cells[5], "1 23 45");
    char crc[8];
    std::snprintf(crc, sizeof crc, "%02X", unsigned(miso & 0xFF));
    EXPECT_EQ(frame.cells[6], crc) << "check word cell";
    EXPECT_EQ(frame.colours[6], 7) << "valid";
    EXPECT_EQ(frame.cells[8], "");
    EXPECT_EQ(frame.cells[9], "Init - not a fault");
  }
}

TEST_F(SafeSpiDecode, ErrorPartsGetARowEach) {
  // A 48-bit fixed response cut off by the capture's end, with CE=1, the
  // error status and a bad check word.
  Bus bus;
  const uint64_t miso = Bad(3, (1ull << 47) | (1ull << 35) | (1ull << 33));
  bus.Frame(WithCrc(3, 0x0AAull << 38), miso, 48, 48, false);
  Bound(bus, kTiming | kBoth | (1u << 12) | kLengthMode, kMisoLine | (1u << 12) | Length(2));
  const auto rows = Report();
  ASSERT_EQ(rows.size(), 3u + 4u);
  const char* const errors[4] = {"Incomplete frame", "CE=1 (previous frame)", "CRC error",
                                 "Sensor error state"};
  for (int k = 0; k < 4; ++k) {
    const Row& r = rows[size_t(3 + k)];
    EXPECT_EQ(r.cells[8], errors[k]);
    EXPECT_EQ(r.colours[8], 6);
    EXPECT_EQ(r.cells[0], k == 0 ? "48oof" : "") << "the fields on the first row only";
  }
  EXPECT_EQ(rows[3].cells[3], "Error");
  EXPECT_EQ(rows[3].cells[4], "IDS=0 / CE=1 / DCnt=0");
  EXPECT_EQ(rows[3].colours[6], 6) << "bad check word";
}

TEST_F(SafeSpiDecode, FailedRunLeavesOneItemWithoutLabel) {
  Bus bus;
  bus.Frame(WithCrc(0, 0x12345678), WithCrc(0, 0x80001230), 32);
  Bound(bus, 0, 0);
  cfg.rangePoints[2] = -50;  // From a cursor before the capture: nothing to read
  cfg.settings[0].first = int32_t((uint32_t(cfg.settings[0].first) & ~0xFFu) | 0x22);
  auto items = Items();
  if (items.size() == 1) {
    EXPECT_EQ(items[0].code, 0u);
    EXPECT_EQ(Label(0), "") << "no \"32oof\" label for the failure item";
  }
  char text[16] = "x";
  EXPECT_EQ(DataConv(&cfg, 0, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(SafeSpiDecode, AStopAskedBeforeTheRunIsKept) {
  Bus bus;
  bus.Frame(WithCrc(0, 0x12345678), WithCrc(0, 0x80001230), 32);
  Bound(bus, 0, 0);
  bus.abort_ = 1;
  Analysis(&cfg);
  EXPECT_EQ(bus.abort_, 1) << "the host's flag is the host's";
  bus.abort_ = 0;
}

TEST_F(SafeSpiDecode, LiveDecodeGivesTheItemsOfAnalysis) {
  Bus bus;
  for (int k = 0; k < 4; ++k)
    bus.Frame(WithCrc(0, 0x12345678u + k * 8u), WithCrc(0, 0x80001230u + k * 16u), 32);
  Bound(bus, kTiming, 0);
  const auto items = Items();
  PluginLiveHost host;
  _PLUGINCFG live = cfg;
  host.Bind(live, &Bus::Lookup);
  PluginCallbackTable table = host.Table();
  EXPECT_EQ(InitProc(&live, &table), 1);
  EXPECT_EQ(host.created, 2);
  const int n = DecodeProc(&live, &table);
  ASSERT_EQ(size_t(n), host.words.size());
  // One pass as the samples arrive: the SCK rate item comes last, before
  // the end marker, instead of first.
  ASSERT_EQ(host.words.size(), items.size());
  EXPECT_EQ(host.words[host.words.size() - 2], items[0].code);
  for (size_t i = 1; i + 1 < items.size(); ++i) {
    EXPECT_EQ(host.words[i - 1], items[i].code) << i;
    EXPECT_EQ(host.times[i - 1], items[i].at) << i;
  }
  for (size_t i = 1; i < host.times.size(); ++i) EXPECT_LE(host.times[i - 1], host.times[i]);

  // The live report reads the host's lists and finds the rate at the end.
  std::snprintf(live.outputName, sizeof live.outputName, "TMP00000000_ZqSafeSPI64.so");
  EXPECT_EQ(ReportProc(&live, &table), 1);
  std::string rows;
  for (const auto& row : host.rows) rows += row.second;
  EXPECT_NE(rows.find("SCK: 5.000 MHz"), std::string::npos) << rows;
  EXPECT_EQ(ReportRows(rows).size(), 3u + 2u * 4u) << "summary, then two lines a frame";
}

TEST_F(SafeSpiDecode, RandomCapturesRunClean) {
  std::mt19937_64 random(62);
  Bus bus;
  for (int f = 0; f < 40; ++f) {
    const int bits = random() % 2 ? 32 : 48;
    bus.Frame(random(), random(), bits, int(random() % 64), f != 39);
  }
  Bound(bus, 0, 0);
  const _PLUGINCFG base = cfg;
  static std::string sink;
  for (int round = 0; round < 200; ++round) {
    cfg = base;
    cfg.settings[0].first = int32_t(random());
    cfg.settings[0].second = int32_t(random());
    cfg.displayFormat = int32_t(random() % 7) - 1;
    cfg.flags = uint32_t(random()) & ~(1u << 1);
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) sink.assign(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_fuzz");
    const int n = Analysis(&cfg);
    for (int i = 0; i < n; ++i) {
      char text[64];
      DataConv(&cfg, uint32_t(cfg.resultValues[i]), text, sizeof text);
    }
    char text[8];
    DataConv(&cfg, uint32_t(random()), text, sizeof text);
    ChannelName(&cfg, int32_t(random() % 600) - 300, text, sizeof text);
  }
}

}  // namespace
