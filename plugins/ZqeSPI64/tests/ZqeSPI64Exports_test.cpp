#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CColorPicker.h"
#include "PluginMsgInfo.h"
#include "ZqeSPI64Api.h"
#include "eSPIDecoder.h"
#include "eSPIReportLines.h"
#include "eSPITestCapture.h"

namespace {

using namespace espi;

TEST(ZqeSPI64Exports, InfoQuickSetAndDefaults) {
  PluginInfoRecord info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 8);
  EXPECT_EQ(info.decoderId, -1);
  EXPECT_STREQ(info.name, "eSPI");
  ASSERT_NE(info.columnWidthHints, nullptr);
  EXPECT_EQ(info.columnWidthHints[16], 250);
  int32_t quick[3] = {};
  EXPECT_EQ(GetQuickSetInfo(quick), 1);
  EXPECT_EQ(quick[0], 6);
  EXPECT_EQ(quick[1], 900);

  _PLUGINCFG cfg;
  std::memset(&cfg, 0x5A, sizeof cfg);
  cfg.optionBits = 0x1234;
  ASSERT_EQ(DefaultSettings(&cfg), 1);
  EXPECT_EQ(PinOptions(&cfg), 0x80u) << "single I/O, glitch filter on";
  EXPECT_EQ(DisplayOptions(&cfg), 0x0F320000u) << "tSHSL 50 ns, tCLQV 15 ns";
  EXPECT_EQ(ColourIndexes(&cfg), 0x76543210u);
  EXPECT_EQ(cfg.channelsInUse, 6);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.optionBits, 0x1234) << "the filter word is not touched";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Slots(&cfg)[i], i);
  cfg.sampleRate = 100000000;
  const eSPIDecodeSettings s = ReadDecodeSettings(&cfg);
  EXPECT_EQ(s.dataLines, 1);
  EXPECT_EQ(s.tshslSamples, 5);
  EXPECT_EQ(s.tclqvSamples, 2);
}

TEST(ZqeSPI64Exports, DerivedTimingTable) {
  struct Case {
    uint32_t display;
    int64_t rate;
    int64_t tclqv, tshsl;
  };
  const Case cases[] = {
      {0x0F320000u, 100000000, 2, 5},
      {0x0F320000u | kDispRisingResponse, 100000000, 0, 5},
      {0x0F320000u | kDispAutoTiming, 100000000, 2, 5},  // 20 ns and 50 ns until a clock is measured
      {0xFF000000u, 1000000000, 255, 0},
      {0x0F320000u, 0, 0, 0},
  };
  for (const Case& c : cases) {
    _PLUGINCFG cfg = {};
    DefaultSettings(&cfg);
    SetDisplayOptions(&cfg, c.display);
    cfg.sampleRate = c.rate;
    const eSPIDecodeSettings s = ReadDecodeSettings(&cfg);
    EXPECT_EQ(s.tclqvSamples, c.tclqv) << std::hex << c.display;
    EXPECT_EQ(s.tshslSamples, c.tshsl) << std::hex << c.display;
  }
  struct Clock {
    double hz;
    int tclqv, tshsl;
  };
  for (const Clock c : {Clock{6.6e7, 6, 15}, Clock{5e7, 8, 20}, Clock{3.3e7, 10, 30}, Clock{2.5e7, 15, 40},
                        Clock{2e7, 20, 50}}) {
    int tclqv = 0, tshsl = 0;
    TimingForClock(c.hz, &tclqv, &tshsl);
    EXPECT_EQ(tclqv, c.tclqv) << c.hz;
    EXPECT_EQ(tshsl, c.tshsl) << c.hz;
  }
}

TEST(ZqeSPI64Exports, ChannelNamesFollowTheAlertPin) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  Slots(&cfg)[6] = 9;
  Slots(&cfg)[7] = 9;
  char text[32];
  struct Case {
    bool alert;
    int slot;
    const char* name;
  };
  for (const Case c : {Case{false, 0, "0 CS#"}, Case{false, 5, "5 I/O 3"}, Case{false, 6, "9 Reset#"},
                       Case{true, 6, "9 Alert"}, Case{true, 7, "9 Reset#"}}) {
    SetPinOptions(&cfg, c.alert ? kPinAlert : 0);
    ASSERT_EQ(ChannelName(&cfg, c.slot, text, sizeof text), 1);
    EXPECT_STREQ(text, c.name);
  }
  EXPECT_EQ(ChannelName(&cfg, 8, text, sizeof text), 0);
}

TEST(ZqeSPI64Exports, ReportColumnsStopBeforeTheBufferEnd) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  char text[1024];
  GetReportColumnStr(&cfg, text, sizeof text);
  EXPECT_STREQ(text,
               "Clock,OpCode/Response,CycType,Tag,LEN,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Status,CRC,Memo");
  GetReportColumnStr(&cfg, text, 30);
  EXPECT_STREQ(text, "Clock,OpCode/Response,CycType");
  SetDisplayOptions(&cfg, kDispRaw);
  GetReportColumnStr(&cfg, text, sizeof text);
  EXPECT_STREQ(text, "Clock,D0,D1,D2,D3,D4,D5,D6,D7");
}

TEST(ZqeSPI64Exports, DataConvLabelsAndColours) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
  struct Case {
    uint32_t header;
    uint32_t value;
    const char* label;
    int colour;
    int result;
  };
  const uint32_t periph = uint32_t(kCatPeripheral) << 16;
  const Case cases[] = {
      {kRowOpcode, 0x25, "GET_STATUS(25)", 0, 1},
      {kRowOpcode, 0x77, "OPCode (77)", 0, 1},
      {kRowCycleType | periph, 0x01, "Memory Write 32(01)", 1, 1},
      {kRowCycleType | uint32_t(kCatFlash) << 16, 0x01, "Flash Write(01)", 1, 1},
      {kRowCycleType | periph, 0x55, "CycType (55)", 1, 1},
      {kRowAddress, 0x62, "ADDR (62)", 4, 1},
      {kRowAddress32, 0x10, "ADDR32 (10)", 4, 1},
      {kRowData, 0x41, "Data (41)", 5, 1},
      {kRowCrc, 0xAF, "CRC (AF)", 11, 1},
      {kRowTurnAround, 0x3, "TURN (03)", 15, 1},
      {kRowResponse, 0x0F, "RESP (0F)", 6, 1},
      {kRowStatus, 0x0F, "STS (0F)", 7, 1},
      {kRowIdle, 0, "IDLE", 15, 0},
      {kRowIdle | 1u << 16, 0, "Alert", 15, 1},
      {kRowReserved, 0x12, "Reserved (12)", 14, 1},
      {kRowVWireIndex, 0x03, "Index (03)", 5, 1},
      {kRowMessageCode, 0x20, "Msg Code (20)", 1, 1},
      {kRowMessageByte, 0x20, "Msg Byte (20)", 4, 1},
      {kRowTag, 0x5, "Tag (5)", 2, 1},
      {kRowLength, 0x14, "Length (14)", 3, 1},
      {kRowResponseCrcMismatch, 0x6F6E, "CRC (6F/6E)", 14, 1},
      {kRowReset, 0, "RESET", 15, 1},
      {18, 0x42, "42", 15, 1},
  };
  for (const Case& c : cases) {
    int32_t row[3] = {2, int32_t(c.header), int32_t(c.value)};
    char text[128] = {};
    const int result = DataConv(&cfg, uint64_t(reinterpret_cast<uintptr_t>(row)), text, sizeof text);
    EXPECT_STREQ(text, c.label);
    EXPECT_EQ(result, c.result) << c.label;
    EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colour)) << c.label;
    EXPECT_EQ(cfg.coloursGiven, 24u);
  }
  // Bare values: address, length and data labels only.
  cfg.flags |= PLUGIN_FLAG_LABEL_IN_ROW;
  for (const Case& c : {Case{kRowAddress, 0x62, "62", 4, 1}, Case{kRowData, 0x41, "41", 5, 1},
                        Case{kRowLength, 0x14, "14", 3, 1}, Case{kRowCrc, 0xAF, "CRC (AF)", 11, 1}}) {
    int32_t row[3] = {2, int32_t(c.header), int32_t(c.value)};
    char text[128] = {};
    DataConv(&cfg, uint64_t(reinterpret_cast<uintptr_t>(row)), text, sizeof text);
    EXPECT_STREQ(text, c.label);
  }
}

TEST(ZqeSPI64Exports, MessageIndexesOutsideTheTableAreIgnored) {
  int32_t value = 7;
  for (uint32_t index : {0u, 18u, 19u, 20u, 0xFFFFu}) SetMsgInfo(5u | index << 16, &value);
  char base[kPluginWorkDirBufferSize] = {};
  EXPECT_TRUE(GetMsgInfo(0, base));
  ResetMsgInfoStore();
}

// A host list pair for the live entry points, as the decoder host keeps them.
struct HostLists {
  std::vector<int64_t> positions;
  std::vector<int32_t> values;
  int32_t* stop = nullptr;
  PluginCallbackTable table{};
  HostLists() {
    table.handle = this;
    table.listCreate = [](void*, int32_t, int32_t) {};
    table.listClear = [](void* h, int32_t id) { Of(h).Clear(id); };
    table.listClearChecked = [](void* h, int32_t id) -> PluginBool {
      Of(h).Clear(id);
      return 1;
    };
    table.listCount = [](void* h, int32_t id) -> int64_t { return Of(h).Count(id); };
    table.listCount2 = table.listCount;
    table.listIsEmpty = [](void* h, int32_t id) -> PluginBool { return Of(h).Count(id) == 0; };
    table.listAppend = [](void* h, int32_t id, const void* e) -> const void* {
      HostLists& l = Of(h);
      if (id == 0) {
        l.positions.push_back(*static_cast<const int64_t*>(e));
        return &l.positions.back();
      }
      l.values.push_back(*static_cast<const int32_t*>(e));
      return &l.values.back();
    };
    table.listLast = [](void* h, int32_t id) -> const void* {
      HostLists& l = Of(h);
      if (id == 0) return l.positions.empty() ? nullptr : &l.positions.back();
      return l.values.empty() ? nullptr : &l.values.back();
    };
    // Like the blocking table of a finished live run: asked past the end,
    // the host has stopped.
    table.listAt = [](void* h, int32_t id, int64_t i) -> const void* {
      HostLists& l = Of(h);
      if (i >= l.Count(id) && l.stop) *l.stop = 1;
      if (id == 0) return i >= 0 && size_t(i) < l.positions.size() ? &l.positions[size_t(i)] : nullptr;
      return i >= 0 && size_t(i) < l.values.size() ? &l.values[size_t(i)] : nullptr;
    };
    table.nothing = [](void*) -> int64_t { return 0; };
  }
  static HostLists& Of(void* h) { return *static_cast<HostLists*>(h); }
  void Clear(int32_t id) {
    if (id == 0)
      positions.clear();
    else
      values.clear();
  }
  int64_t Count(int32_t id) const { return id == 0 ? int64_t(positions.size()) : int64_t(values.size()); }
};

TEST(ZqeSPI64Exports, LiveEntryPointsGiveTheRowsAndReportOfAnalysis) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1, 1);
  capture.bus.Transaction({0x25}, {0x08, 0x0F, 0x03}, 1);
  _PLUGINCFG& cfg = capture.Bind();
  SetFilterOptions(&cfg, kFiltNoPopup);
  eSPIReportLines::Attach(cfg);
  const int32_t count = Analysis(&cfg);
  ASSERT_GT(count, 0);
  const std::vector<int32_t> values(cfg.resultValues, cfg.resultValues + count);
  const std::vector<uint64_t> positions(cfg.resultPositions, cfg.resultPositions + count);
  const std::string report = eSPIReportLines::Text();

  HostLists lists;
  ASSERT_EQ(InitProc(&cfg, &lists.table), 1);
  ASSERT_EQ(DecodeProc(&cfg, &lists.table), 1);
  EXPECT_EQ(lists.values, values);
  ASSERT_EQ(lists.positions.size(), positions.size());
  for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(uint64_t(lists.positions[i]), positions[i]);

  // The report follows the host's lists until the host says stop; with
  // every row there and the stop set, it is the one of Analysis.
  eSPIReportLines::Attach(cfg);
  _PLUGINCFG copy = cfg;
  int32_t stop = 0;
  copy.abortFlag = &stop;
  lists.stop = &stop;
  copy.liveHandle = &lists;  // a live run
  copy.lookupSample = nullptr;
  copy.writeOutput = cfg.writeOutput;
  ReportProc(&copy, &lists.table);
  EXPECT_EQ(eSPIReportLines::Text().substr(0, report.size()), report);
}

TEST(ZqeSPI64Exports, NoDataAndEmptyRanges) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, {0x08, 0x0F, 0x03}, 1);
  _PLUGINCFG& cfg = capture.Bind();
  cfg.noData = [](void*) -> int32_t { return 1; };
  EXPECT_EQ(Analysis(&cfg), 0);
}

}  // namespace
