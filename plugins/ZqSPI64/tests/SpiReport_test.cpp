// Settings words, value texts, labels and the report of the SPI plug-in.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>

#include "CColorPicker.h"
#include "SpiDecodeFixture.h"
#include "SpiReportRow.h"
#include "SpiValueFormat.h"

namespace {

const auto* const Work = ::testing::AddGlobalTestEnvironment(new SpiWorkFolder);

TEST(SpiSettings, DerivedValues) {
  struct Case {
    uint32_t report;
    uint32_t range;
    int64_t rate;
    int wordSize;
    int perRow;
    int64_t guard;
    const char* what;
  };
  const Case cases[] = {
      {0x004, 0, 100000000, 8, 8, 0, "size bits 4: 8 bits; 8 per row"},
      {0x084, 0, 100000000, 40, 8, 0, "bit 7 adds 32: 40 bits"},
      {0x040, 0, 100000000, 4, 16, 0, "bit 6 without bit 9: 16 per row"},
      {0x040 | 0x200 | (3u << 10), 0, 100000000, 4, 4, 0, "bit 9: bits 10-13 + 1"},
      {0x000 | (9u << 10), 0, 100000000, 4, 8, 0, "bits 10-13 ignored without bit 9"},
      {0x004, (5u << 16) | (1u << 30), 100000000, 8, 8, 500, "5 us at 100 MHz: 500 samples"},
      {0x004, (300u << 16), 100000000, 8, 8, 30, "300 ns: 30 samples"},
      {0x004, (2u << 16) | (2u << 30), 1000000, 8, 8, 2000, "2 ms at 1 MHz"},
      {0x004, (0u << 16) | (1u << 30), 100000000, 8, 8, 0, "a value of 0 switches guard framing off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _PLUGINCFG cfg = {};
    cfg.sampleRate = c.rate;
    spi::SetReportWord(&cfg, c.report);
    spi::SetRangeWord(&cfg, c.range);
    EXPECT_EQ(spi::WordSize(&cfg), c.wordSize);
    EXPECT_EQ(spi::WordsPerRow(&cfg), c.perRow);
    EXPECT_EQ(spi::GuardSamples(&cfg), c.guard);
  }
}

TEST(SpiSettings, DefaultsAndTheOneTimeUpgrade) {
  _PLUGINCFG cfg = {};
  cfg.sampleRate = 7;
  DefaultSettings(&cfg);
  EXPECT_EQ(cfg.channelsInUse, 3);
  EXPECT_EQ(spi::Options(&cfg), 0x0953);
  EXPECT_EQ(spi::RangeWord(&cfg), 0x5300u);
  EXPECT_EQ(spi::ReportWord(&cfg), 0x20064u);
  EXPECT_EQ(spi::PhaseLengths(&cfg), 0x8008u);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.sampleRate, 7) << "nothing else touched";

  // An old record: SCK 5, CS 6, SDA 7, 16-bit words, CS active high,
  // range indexes 1 and 2.
  _PLUGINCFG old = {};
  spi::SetChannel(&old, 0, 5);
  spi::SetChannel(&old, 1, 6);
  spi::SetChannel(&old, 2, 7);
  spi::SetRangeWord(&old, (1u << 4) | (1u << 5) | (0x21u << 8));
  spi::SetReportWord(&old, 3);
  spi::UpgradeSpiSettings(&old);
  EXPECT_EQ(spi::Channel(&old, 0), 6);
  EXPECT_EQ(spi::Channel(&old, 1), 7);
  EXPECT_EQ(spi::Channel(&old, 2), 5);
  EXPECT_EQ(spi::Options(&old), 0x0151) << "no active-low bit: bit 5 was set";
  EXPECT_EQ(spi::ReportWord(&old), 12u | 0x20u);
  EXPECT_EQ(spi::WordSize(&old), 16);
  EXPECT_EQ(spi::PhaseLengths(&old), 0u);
  EXPECT_EQ(spi::RangeWord(&old), 0x21u | (0x2u << 4) | 0x5300u);
  const _PLUGINCFG once = old;
  spi::UpgradeSpiSettings(&old);
  EXPECT_EQ(std::memcmp(&once, &old, sizeof old), 0) << "converted once";

  _PLUGINCFG zero = {};
  spi::UpgradeSpiSettings(&zero);
  const _PLUGINCFG fresh = {};
  EXPECT_EQ(std::memcmp(&zero, &fresh, sizeof zero), 0) << "a zeroed record stays";
}

TEST(SpiValueFormat, WordsOfMoreThan32Bits) {
  struct Case {
    uint64_t value;
    int width;
    int radix;
    uint32_t flags;
    const char* text;
  };
  const Case cases[] = {
      {255, 40, 0, 0, "00000000FF"},
      {255, 40, 2, 0, "00000000000377"},
      {255, 40, 3, 0, "11111111"},
      {255, 40, 1, 0, "255"},
      {0x41, 40, 4, 0, "'A'"},
      {0xFF, 40, 4, 0, "<FFh>"},
      {0x12345678ABull, 40, 0, 0, "12345678AB"},
      {0xFFFFFFFFFFull, 36, 0, 0, "FFFFFFFFF"},
      {6, 40, 0, 1, "0000000005"},  // to Gray code: 6 ^ 3
      {5, 40, 0, 8, "0000000006"},  // from Gray code
      {1, 40, 7, 0, ""},
  };
  for (const Case& c : cases) {
    char text[64];
    FormatValue64(c.flags, uint32_t(c.value), uint32_t(c.value >> 32), c.radix, c.width, text, sizeof text,
                  AsciiNames());
    EXPECT_STREQ(text, c.text) << std::hex << c.value << " radix " << c.radix;
  }
  char small[4];
  EXPECT_EQ(FormatValue64(0, 255, 0, 0, 40, small, sizeof small, AsciiNames()), 3);
  EXPECT_STREQ(small, "000");
}

TEST(SpiReportHeader, ColumnsFollowWordSizeRowLengthAndHiddenColumns) {
  struct Case {
    int wordSize;
    uint32_t rowBits;
    bool hide;
    bool phases;
    const char* text;
  };
  const Case cases[] = {
      {8, 0x200 | (3u << 10), true, false, "Clock,Status(8 bits data),D0,D1,D2,D3"},
      {8, 0x200 | (1u << 10), false, false, "Clock,Status(8 bits data),D0,D1,ASCII(D0-D1),Information"},
      {12, 0x200, false, true, "Clock,Status(32 bits data),D0,ASCII(D0-D0),Information"},
  };
  for (const Case& c : cases) {
    _PLUGINCFG cfg = {};
    DefaultSettings(&cfg);
    SetWordSize(cfg, c.wordSize);
    spi::SetReportWord(&cfg,
                       (spi::ReportWord(&cfg) & ~(0x3F40u | 0x100u)) | c.rowBits | (c.hide ? 0x100u : 0u));
    if (c.phases) spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) | spi::kOptPhases));
    char text[1024];
    ASSERT_EQ(GetReportColumnStr(&cfg, text, sizeof text), 1);
    EXPECT_STREQ(text, c.text);
  }
  // Sixteen 40-bit columns fit; a short buffer is never overrun.
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  char tiny[12];
  std::memset(tiny, 'x', sizeof tiny);
  ASSERT_EQ(GetReportColumnStr(&cfg, tiny, 8), 1);
  EXPECT_STREQ(tiny, "Clock,S");
  EXPECT_EQ(tiny[9], 'x');
}

TEST(SpiLabels, DataConvTexts) {
  struct Case {
    int type;
    int show;
    int wordSize;
    std::vector<int32_t> group;  // empty: single value 0 / 7
    int32_t single;
    const char* text;
    int32_t result;
    int colourIndex;  // -1: no colour
  };
  const std::vector<Case> cases = {
      {0, 2, 8, {}, 0, "Idle", 0, -1},
      {0, 2, 8, {}, 7, "", 0, -1},
      {0, 2, 8, {3, 1, 0xA5, 0x3C}, 0, "A5/3C", 1, 3},
      {0, 0, 8, {3, 1, 0xA5, 0x3C}, 0, "A5", 1, 3},
      {0, 1, 8, {3, 1, 0xA5, 0x3C}, 0, "3C", 1, 5},
      {2, 2, 12, {3, 1, 0xABC, 0x123}, 0, "ABC/123", 1, 3},
      {0, 2, 40, {5, 1, 0x345678AB, 0x12, 0xFF, 0}, 0, "12345678AB/00000000FF", 1, 3},
      {0, 2, 8, {1, 0}, 0, "Idle", 0, -1},
      {0, 2, 8, {4, 1, 0x11, 0x22, 0}, 0, "11/22", 1, 3},
      {0, 2, 8, {3, 6, 0, 0}, 0, "", 0, -1},
      {1, 2, 8, {3, 1, 0x5A, 0}, 0, "5A", 1, 3},
      {1, 2, 8, {3, 5, 0, 0}, 0, "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    _PLUGINCFG cfg = {};
    DefaultSettings(&cfg);
    spi::SetOptions(&cfg, uint16_t((spi::Options(&cfg) & ~(0x0C30)) | (c.type << 4) | (c.show << 10)));
    SetWordSize(cfg, c.wordSize);
    char text[128];
    std::memset(text, 'x', sizeof text);
    int32_t result = 0;
    if (c.group.empty()) {
      result = DataConv(&cfg, uint64_t(uint32_t(c.single)), text, sizeof text);
    } else {
      cfg.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
      result = DataConv(&cfg, uint64_t(reinterpret_cast<uintptr_t>(c.group.data())), text, sizeof text);
    }
    EXPECT_EQ(result, c.result);
    if (c.result) {
      EXPECT_STREQ(text, c.text);
      EXPECT_EQ(cfg.coloursGiven, 24u);
      EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(c.colourIndex));
      EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colourIndex));
    } else {
      if (c.group.empty() || c.group[1] < 6) {
        EXPECT_STREQ(text, c.text);
      }
      EXPECT_EQ(cfg.coloursGiven, 0u);
    }
  }
}

// The report lines a decode writes through the host's output callback.
std::string Output;
int32_t CollectOutput(const void* data, int32_t length) {
  if (data) Output.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

QList<QByteArray> ReportOf(SpiTestBus& bus, void (*setup)(_PLUGINCFG&)) {
  Output.clear();
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  setup(cfg);
  cfg.writeOutput = CollectOutput;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP0000_SPI");
  PluginInfoRecord info;
  GetPluginInfo(&info);
  Analysis(&cfg);
  QList<QByteArray> lines = QByteArray::fromStdString(Output).split('\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  for (QByteArray& line : lines) line = line.trimmed();
  return lines;
}

// Cells of a row line after the time: the texts without their quotes.
QList<QByteArray> Cells(const QByteArray& line) {
  QList<QByteArray> cells = line.mid(line.indexOf(',') + 1).split(',');
  for (QByteArray& cell : cells) cell = cell.mid(1, cell.size() - 2).trimmed();
  return cells;
}

// Colour characters of a row: two per column, "2"/"3" pair 0, "4"/"5" pair 1.
QByteArray Colours(const QByteArray& line) { return line.mid(4, line.indexOf("|@", 4) - 4); }

TEST(SpiReport, BothLinesAlternateInRowsOfNWords) {
  SpiTestBus bus;
  bus.SetMode(SpiTestBus::Mode());
  bus.Wait(10);
  bus.Select(true);
  for (int i = 0; i < 16; ++i) bus.Word(uint64_t(0x41 + i), uint64_t(0x61 + i), 8);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(30);
  const QList<QByteArray> lines = ReportOf(bus, [](_PLUGINCFG& cfg) {
    FourWire(cfg);
    spi::SetReportWord(&cfg, (spi::ReportWord(&cfg) & ~(0x3C60u)) | 0x200u | (7u << 10));
  });
  ASSERT_EQ(lines.size(), 5) << Output;
  EXPECT_TRUE(
      lines[0].endsWith("||Clock,Status(8 bits data),D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7),Information"))
      << lines[0].toStdString();
  const char* status[4] = {"SDI", "SDO", "SDI", "SDO"};
  const char* ascii[4] = {"ABCDEFGH", "abcdefgh", "IJKLMNOP", "ijklmnop"};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const QList<QByteArray> cells = Cells(lines[1 + r]);
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells[0], status[r]);
    EXPECT_EQ(cells[1], QByteArray::number((r % 2 ? 0x61 : 0x41) + 8 * (r / 2), 16).toUpper());
    EXPECT_EQ(cells[9], ascii[r]);
    EXPECT_EQ(Colours(lines[1 + r]), QByteArray(r % 2 ? "45" : "23").repeated(11));
  }
}

TEST(SpiReport, IdleRowsIncompleteWordsAndAsciiColumn) {
  struct Case {
    int wordSize;
    bool showIdle;
    const char* what;
  };
  for (const Case& c : {Case{8, true, "8 bits, Idle rows"}, Case{7, false, "7 bits, no Idle rows"},
                        Case{12, true, "12 bits: no ASCII"}}) {
    SCOPED_TRACE(c.what);
    // Frame 1: three words; frame 2: one word and 3 bits more.
    SpiTestBus bus;
    bus.SetMode(SpiTestBus::Mode());
    bus.Wait(10);
    bus.Select(true);
    for (int i = 0; i < 3; ++i) bus.Word(uint64_t(0x30 + i), 0, c.wordSize);
    bus.Wait(5);
    bus.Select(false);
    bus.Wait(100);
    bus.Select(true);
    bus.Word(0x39, 0, c.wordSize);
    bus.Word(0x7, 0, 3);
    bus.Wait(5);
    bus.Select(false);
    bus.Finish(30);
    static Case current;
    current = c;
    const QList<QByteArray> lines = ReportOf(bus, [](_PLUGINCFG& cfg) {
      FourWire(cfg);
      SetWordSize(cfg, current.wordSize);
      uint32_t report = spi::ReportWord(&cfg) & ~(0x3C60u);
      if (current.showIdle) report |= spi::kRptShowIdle;
      spi::SetReportWord(&cfg, report | 0x200u | (7u << 10));
      spi::SetOptions(&cfg, uint16_t(spi::Options(&cfg) & ~0x0C00));  // SDI only
    });
    QList<QByteArray> status;
    for (int i = 1; i < lines.size(); ++i) status << Cells(lines[i])[0];
    // The kind-5 marker ends the second frame's data row though it is not
    // full; the walk stops two entries before the end.
    QList<QByteArray> expected = {"SDI"};
    if (c.showIdle) expected << "Idle";
    expected << "SDI";
    EXPECT_EQ(status, expected);
    const QList<QByteArray> first = Cells(lines[1]);
    EXPECT_EQ(first[9], c.wordSize == 12 ? QByteArray() : QByteArray("012"));
    if (c.showIdle) {
      const QList<QByteArray> idle = Cells(lines[2]);
      EXPECT_TRUE(idle[10].startsWith("Duration: ")) << idle[10].toStdString();
      EXPECT_EQ(Colours(lines[2]), QByteArray("67").repeated(11));
    }
  }
}

TEST(SpiReport, LinesWithoutTrafficGiveTheHeaderAlone) {
  // Nothing decoded, or a single frame of one word: the walk needs more
  // than two entries and never starts on fewer.
  for (int words : {0, 1}) {
    SpiTestBus bus;
    bus.SetMode(SpiTestBus::Mode());
    bus.Wait(10);
    if (words) {
      bus.Select(true);
      bus.Word(0x42, 0x24, 8);
      bus.Wait(5);
      bus.Select(false);
    }
    bus.Finish(30);
    const QList<QByteArray> lines = ReportOf(bus, FourWire);
    ASSERT_GE(lines.size(), 1) << words;
    EXPECT_TRUE(lines[0].contains("||Clock,Status(8 bits data),D0,"));
    if (words) {
      ASSERT_EQ(lines.size(), 3) << Output;
      EXPECT_EQ(Cells(lines[1])[1], "42");
      EXPECT_EQ(Cells(lines[2])[1], "24");
    } else {
      EXPECT_EQ(lines.size(), 1);
    }
  }
}

TEST(SpiReport, DurationTexts) {
  struct Case {
    int64_t ns;
    const char* text;
  };
  for (const Case& c :
       {Case{999, "999 ns"}, Case{1000, "1.000 us"}, Case{999999, "999.999 us"}, Case{1000000, "1.000 ms"},
        Case{2500000000, "2.500 S"}, Case{5000000000000, "5000.000 S"}}) {
    EXPECT_EQ(SpiDurationText(c.ns), c.text);
  }
}

TEST(SpiPluginInfo, RecordAndQuickSetInfo) {
  PluginInfoRecord info;
  std::memset(&info, 0xA5, sizeof info);
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_EQ(info.size, 176u);
  EXPECT_EQ(info.version, 512u);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.channelCount, 4);
  EXPECT_EQ(info.decoderId, -1);
  EXPECT_STREQ(info.name, "SPI");
  ASSERT_NE(info.columnWidthHints, nullptr);
  PluginQuickSetInfo quick;
  std::memset(&quick, 0x11, sizeof quick);
  ASSERT_EQ(GetQuickSetInfo(&quick), 1);
  EXPECT_EQ(quick.channelCount, 4);
  EXPECT_EQ(quick.thresholdMv, 1600);
  EXPECT_EQ(quick.sampleRate, 0);

  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  char text[16];
  const char* names[3] = {"0 CS", "2 SDA", "1 SCK"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ChannelName(&cfg, i, text, sizeof text), 1);
    EXPECT_STREQ(text, names[i]);
  }
  EXPECT_EQ(ChannelName(&cfg, 9, text, sizeof text), 0);
}

}  // namespace
