#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ZqeSPI64Api.h"
#include "eSPIAddressFilter.h"
#include "eSPIMessage.h"
#include "eSPIReport.h"
#include "eSPIReportLines.h"
#include "eSPITestCapture.h"

namespace {

using namespace espi;

const std::vector<uint8_t> kAccept = {0x08, 0x0F, 0x03};

struct Messages {
  std::vector<std::pair<std::string, std::string>> seen;
  Messages() {
    SetMessageSink([this](const std::string& title, const std::string& text) {
      seen.push_back({title, text});
    });
  }
  ~Messages() { SetMessageSink(nullptr); }
};

// Runs Analysis over the capture with a report, after adjusting the record.
template <typename Adjust>
std::vector<std::vector<std::string>> Report(eSPITestCapture& capture, Adjust adjust) {
  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG& cfg = capture.Bind();
  SetFilterOptions(&cfg, kFiltNoPopup);
  adjust(cfg);
  eSPIReportLines::Attach(cfg);
  EXPECT_GT(Analysis(&cfg), 0);
  return eSPIReportLines::Rows();
}
std::vector<std::vector<std::string>> Report(eSPITestCapture& capture) {
  return Report(capture, [](_PLUGINCFG&) {});
}

std::vector<std::string> Cells(const std::vector<std::vector<std::string>>& rows, int column) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(size_t(column + 1) < r.size() ? r[size_t(column + 1)] : "");
  return out;
}

TEST(eSPIReport, OneLinePerCommandAndPerResponse) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1);
  const auto rows = Report(capture);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "PUT_IORD_SHORT(40)");
  EXPECT_EQ(rows[0][5], "0062") << "the 16-bit address";
  EXPECT_EQ(rows[0][16], "AF") << "CRC-8 of 40 00 62";
  EXPECT_EQ(rows[1][1], "ACCEPT(08)");
  EXPECT_EQ(rows[1][6], "41");
  EXPECT_EQ(rows[1][14], "A");
  EXPECT_EQ(rows[1][15], "030F");
  EXPECT_EQ(std::stoll(rows[0][0]), int64_t(capture.bus.Truth()[0].start) + 10)
      << "time of the opcode's first edge";
}

TEST(eSPIReport, WaitStatesShareOneLineWithARepeatCount) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1, 3);
  const auto rows = Report(capture);
  EXPECT_EQ(Cells(rows, 0), (std::vector<std::string>{"PUT_IORD_SHORT(40)", "WAIT_STATE(0F)", "ACCEPT(08)"}));
  EXPECT_EQ(rows[1][17], "Repeat 2 time(s)");
}

TEST(eSPIReport, LongDataContinuesOnLinesWithTheAddressAdvancedOrIsCut) {
  // PUT_PC memory write 32 with 20 data bytes.
  std::vector<uint8_t> command = {0x00, 0x01, 0x00, 20, 0x00, 0x00, 0x10, 0x00};
  for (int i = 0; i < 20; ++i) command.push_back(uint8_t('A' + i));
  for (const bool singleRow : {false, true}) {
    eSPITestCapture capture;
    capture.bus.Transaction(command, kAccept, 1);
    const auto rows = Report(capture, [&](_PLUGINCFG& cfg) {
      if (singleRow) SetPinOptions(&cfg, PinOptions(&cfg) | kPinSingleRow);
    });
    if (singleRow) {
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0][14], "ABCDEFGH");
    } else {
      ASSERT_EQ(rows.size(), 4u);
      EXPECT_EQ(Cells(rows, 4), (std::vector<std::string>{"00001000", "00001008", "00001010", ""}));
      EXPECT_EQ(Cells(rows, 13), (std::vector<std::string>{"ABCDEFGH", "IJKLMNOP", "QRST", ""}));
      EXPECT_EQ(rows[0][2], "Memory Write 32(01)");
      EXPECT_EQ(rows[0][4], "014") << "12-bit length";
    }
  }
}

TEST(eSPIReport, DisplayFiltersShowOrHideSelectedCommands) {
  // Type 2 with GET_STATUS among the selections hides the transaction with
  // its response, status and CRC; type 1 shows only the selections.
  auto play = [](eSPITestCapture& capture) {
    capture.bus.Transaction({0x25}, kAccept, 1);
    capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1);
    capture.bus.Transaction({0x25}, kAccept, 1);
  };
  struct Case {
    int type;
    std::vector<std::string> ops;
  };
  for (const Case& c :
       {Case{kFilterHideSelected, {"PUT_IORD_SHORT(40)", "ACCEPT(08)"}},
        Case{kFilterShowSelected, {"GET_STATUS(25)", "ACCEPT(08)", "GET_STATUS(25)", "ACCEPT(08)"}}}) {
    eSPITestCapture capture;
    play(capture);
    const auto rows = Report(capture, [&](_PLUGINCFG& cfg) {
      SetPinOptions(&cfg, PinOptions(&cfg) | 14u << kPinSelectionShift[2]);
      SetFilterOptions(&cfg, uint16_t(FilterOptions(&cfg) | c.type << kFiltTypeShift));
    });
    EXPECT_EQ(Cells(rows, 0), c.ops) << c.type;
  }
}

class AddressFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = temp.path().toStdString();
    SetMsgInfo(0, const_cast<char*>(base.c_str()));
  }
  void TearDown() override { ResetMsgInfoStore(); }
  TempDir temp;
};

TEST_F(AddressFilter, InRangeIsExclusiveAndComparesTheTransactionsAddressBits) {
  eSPIFilterRecord r;
  r.show = 1;
  r.compare = kInRange;
  r.selection = 5;  // PUT_IORD_SHORT
  r.address1 = 0x10;
  r.address2 = 0x20;
  ASSERT_TRUE(SaveAddressFilter(FilterFilePath(1, "eSPI"), {r}, true));
  eSPITestCapture capture;
  for (uint8_t port : {0x10, 0x11, 0x20})
    capture.bus.Transaction({0x40, 0x00, port}, {0x08, 1, 0x0F, 0x03}, 1);
  capture.bus.Transaction({0x40, 0x12, 0x11}, {0x08, 2, 0x0F, 0x03}, 1);
  capture.bus.Transaction({0x25}, kAccept, 1);
  const auto rows = Report(capture, [](_PLUGINCFG& cfg) {
    SetFilterOptions(&cfg, uint16_t(FilterOptions(&cfg) | (kFilterAddressFirst + 1) << kFiltTypeShift));
  });
  EXPECT_EQ(Cells(rows, 4), (std::vector<std::string>{"0011", ""}));
}

TEST_F(AddressFilter, HideOptionAndComparisonsTable) {
  struct Case {
    uint8_t compare;
    uint64_t a1, a2;
    std::vector<std::string> shown;  // ports of the transactions 10h, 11h, 20h
  };
  const Case cases[] = {
      {kEqual, 0x11, 0, {"0011"}}, {kNotEqual, 0x11, 0, {"0010", "0020"}},      {kGreater, 0x11, 0, {"0020"}},
      {kLess, 0x11, 0, {"0010"}},  {kNotInRange, 0x11, 0x1F, {"0010", "0020"}},
  };
  for (const Case& c : cases) {
    for (const bool show : {true, false}) {
      eSPIFilterRecord r;
      r.compare = c.compare;
      r.selection = 5;
      r.address1 = c.a1;
      r.address2 = c.a2;
      ASSERT_TRUE(SaveAddressFilter(FilterFilePath(0, "eSPI"), {r}, show));
      eSPITestCapture capture;
      for (uint8_t port : {0x10, 0x11, 0x20})
        capture.bus.Transaction({0x40, 0x00, port}, {0x08, 1, 0x0F, 0x03}, 1);
      const auto rows = Report(capture, [](_PLUGINCFG& cfg) {
        SetFilterOptions(&cfg, uint16_t(FilterOptions(&cfg) | kFilterAddressFirst << kFiltTypeShift));
      });
      std::vector<std::string> ports;
      for (const std::string& cell : Cells(rows, 4))
        if (!cell.empty()) ports.push_back(cell);
      std::vector<std::string> expected;
      for (const char* p : {"0010", "0011", "0020"}) {
        const bool listed = std::find(c.shown.begin(), c.shown.end(), p) != c.shown.end();
        if (listed == show) expected.push_back(p);
      }
      EXPECT_EQ(ports, expected) << int(c.compare) << (show ? " show" : " hide");
    }
  }
}

TEST_F(AddressFilter, AMissingFileWarnsOnceAndDoesNotFilter) {
  Messages messages;
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, kAccept, 1);
  const auto rows = Report(capture, [](_PLUGINCFG& cfg) {
    SetFilterOptions(&cfg, uint16_t(FilterOptions(&cfg) | (kFilterAddressFirst + 4) << kFiltTypeShift));
  });
  EXPECT_EQ(rows.size(), 2u);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].first, "Error");
  EXPECT_EQ(messages.seen[0].second, "Address Filter Loading Fail!, Filter Function Disabled!");
}

TEST_F(AddressFilter, FilesOfWholeRecordsDamagedRecordsSkipped) {
  const std::string path = FilterFilePath(2, "eSPI");
  EXPECT_EQ(path, temp.path().toStdString() + "/LA/eSPI/eSPI_Filter2.bin");
  ASSERT_TRUE(SaveAddressFilter(path, {}, true)) << "the folders are made on the way";
  struct Case {
    size_t bytes;
    size_t records;
  };
  for (const Case c : {Case{0, 0}, Case{23, 0}, Case{25, 1}, Case{300, 10}}) {
    std::vector<char> bytes(c.bytes, 0);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    std::vector<eSPIFilterRecord> records;
    ASSERT_TRUE(LoadAddressFilter(path, records));
    EXPECT_EQ(records.size(), c.records) << c.bytes;
  }
  // Selection 34 and comparison 6 do not exist: those records are skipped.
  uint8_t image[3][kFilterRecordSize] = {};
  image[0][2] = 34;
  image[1][1] = 6;
  image[2][2] = 33;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image), sizeof image);
  std::vector<eSPIFilterRecord> records;
  ASSERT_TRUE(LoadAddressFilter(path, records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].selection, 33);
  EXPECT_FALSE(LoadAddressFilter(FilterFilePath(7, "eSPI"), records)) << "a missing file";
}

TEST(eSPIAddressText, HexDigitsUpToTheSuffix) {
  struct Case {
    const char* text;
    uint64_t value;
  };
  for (const Case c :
       {Case{"FFFFFFFFh", 0xFFFFFFFFull}, Case{"1234", 0x1234}, Case{"00000000h", 0}, Case{"abcH", 0xABC},
        Case{"12x4", 0x12}, Case{"123456789ABCDEF01", 0x123456789ABCDEF0ull}, Case{"", 0}}) {
    EXPECT_EQ(ParseAddressText(c.text), c.value) << c.text;
  }
}

TEST(eSPIReport, CrcMismatchesAreCountedAndShownOnce) {
  Messages messages;
  eSPITestCapture capture;
  for (int i = 0; i < 5; ++i) capture.bus.Transaction({0x25}, kAccept, 1, 0, false, true);
  const auto rows = Report(capture, [](_PLUGINCFG& cfg) { SetFilterOptions(&cfg, 0); });
  const uint8_t good = simanalyzer::EspiBus::Crc8(kAccept);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02X/%02X", good ^ 1, good);
  EXPECT_EQ(rows[1][16], expected);
  ASSERT_EQ(messages.seen.size(), 1u);
  const std::string& text = messages.seen[0].second;
  EXPECT_EQ(text.rfind("5 CRC mismatch(es) found in decode report:\n", 0), 0u) << text;
  size_t times = 0;
  for (size_t at = 0; (at = text.find("\tTime: ", at)) != std::string::npos; ++at) ++times;
  EXPECT_EQ(times, 3u);
  EXPECT_NE(text.find("\t...\n"), std::string::npos);
  EXPECT_NE(text.find("Please search for '/' in the CRC column of the decode report to find the error."),
            std::string::npos);
}

TEST(eSPIReport, TimeTextInGroupsOfThreeDigits) {
  _PLUGINCFG cfg = {};
  cfg.sampleRate = 100000000;  // 10 000 ps per sample
  cfg.rangePoints[kRangeTrigger] = 1000;
  struct Case {
    int64_t position;
    const char* text;
  };
  for (const Case c :
       {Case{1000, "0s"}, Case{1001, "10ns 000ps "}, Case{1000 + 123457, "1ms 234us 570ns 000ps "},
        Case{999, "-10ns 000ps "}, Case{1000 + 100000000000LL, "1,000s 000ms 000us 000ns 000ps "}}) {
    EXPECT_EQ(eSPIReport::TimeText(c.position, &cfg), c.text) << c.position;
  }
}

TEST(eSPIReport, FieldDetailsFollowTheirLine) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x44, 0x00, 0x66, 0x80}, kAccept, 1);             // EC command write
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1);  // EC data read
  capture.bus.Transaction({0x25}, {0x88, 0x00, 0x03, 0x22, 0x0F, 0x03}, 1);  // appended wire
  capture.bus.Transaction({0x21, 0x00, 0x08}, {0x08, 0x00, 0x00, 0x00, 0x0B, 0x0F, 0x03}, 1);  // config read
  const auto rows = Report(capture, [](_PLUGINCFG& cfg) {
    SetPinOptions(&cfg, PinOptions(&cfg) | kPinStatusBits | kPinConfigFields);
    SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispVWire | kDispEcKbc);
  });
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r[2]);
  auto has = [&](const std::string& text) {
    return std::find(names.begin(), names.end(), text) != names.end();
  };
  EXPECT_TRUE(has("0x80 RD_EC (Read Embedded Controller)"));
  EXPECT_TRUE(has("RD_EC (Read Embedded Controller)")) << "the data-port read names the last command";
  EXPECT_TRUE(has("System Event 3"));
  EXPECT_TRUE(has("PLTRST#"));
  EXPECT_TRUE(has("General Capabilities and Configurations"));
  EXPECT_TRUE(has("I/O Mode Select = Quad I/O(2)"));
  EXPECT_TRUE(has("I/O Mode Support = Single, Dual and Quad I/O(3)"));
  size_t statusLines = 0;
  for (const auto& r : rows)
    if (r[15].rfind("(Bit ", 0) == 0) ++statusLines;
  EXPECT_EQ(statusLines, 4u * 6u) << "six bits of 030Fh per response";
  for (const auto& r : rows) {
    if (r[2] == "PLTRST#") {
      EXPECT_EQ(r[3], "1(Valid)");
    }
  }
}

TEST(eSPIReport, AlertAndResetLines) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, kAccept, 1);
  capture.bus.AlertPulse(simanalyzer::EspiBus::kIO1, 30);
  capture.bus.AlertPulse(simanalyzer::EspiBus::kReset, 6);
  capture.bus.Transaction({0x25}, kAccept, 1);
  const auto rows = Report(capture, [](_PLUGINCFG& cfg) {
    SetPinOptions(&cfg, PinOptions(&cfg) | kPinAlert);
    SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispReset);
    Slots(&cfg)[7] = 7;
  });
  EXPECT_EQ(Cells(rows, 0), (std::vector<std::string>{"GET_STATUS(25)", "ACCEPT(08)", "Alert", "RESET",
                                                      "RESET Completed", "GET_STATUS(25)", "ACCEPT(08)"}));
  EXPECT_EQ(rows[3][17], "RESET");
}

TEST(eSPIReport, RawBytesOnly) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1);
  const auto rows =
      Report(capture, [](_PLUGINCFG& cfg) { SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispRaw); });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "40");
  EXPECT_EQ(rows[0][2], "00");
  EXPECT_EQ(rows[0][3], "62");
  EXPECT_EQ(rows[0][4], "AF") << "the command CRC";
  EXPECT_EQ(rows[1][1], "TAR (Response)");
  EXPECT_EQ(rows[2][1], "08");
  EXPECT_EQ(rows[2][2], "41");
}

}  // namespace

namespace {

// Garbage on every wire, in every I/O mode, with every detail decoder on:
// the decode ends with rows in pairs and the report is written.
TEST(eSPIReport, RandomWiresNeverBreakTheDecoderOrTheReport) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 24; ++round) {
    eSPITestCapture capture;
    capture.bus.Select();
    for (int i = 0; i < 600; ++i) {
      capture.bus.Set(uint8_t(1u << (next() % 8)), next() & 1);
      capture.bus.Wait(1 + next() % 7);
    }
    // Sometimes a valid transaction among the noise.
    if (round % 3 == 0) capture.bus.Transaction({0x25}, kAccept, 1);
    const int mode = round % 4;
    const auto rows = Report(capture, [&](_PLUGINCFG& cfg) {
      SetPinOptions(&cfg, PinOptions(&cfg) | uint32_t(mode) << kPinIoModeShift | kPinAlert | kPinStatusBits |
                              kPinConfigFields | (round % 2 ? kPinSingleRow : 0));
      SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispVWire | kDispEcKbc | kDispOob | kDispReset |
                                  (round % 5 == 0 ? kDispRaw : 0));
      SetFilterOptions(&cfg, uint16_t(FilterOptions(&cfg) | kFiltRpmc));
      Slots(&cfg)[7] = 7;
    });
    EXPECT_FALSE(rows.empty()) << round;
  }
}

}  // namespace
