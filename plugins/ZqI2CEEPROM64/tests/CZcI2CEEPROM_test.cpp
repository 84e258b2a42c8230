#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CColorPicker.h"
#include "EepromItems.h"
#include "I2cTestBus.h"
#include "PluginLiveHost.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "ZqI2CEEPROM64Api.h"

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

constexpr uint16_t kValid = 1u << 8;
constexpr uint16_t k24LCS = 1u << 4;
constexpr uint16_t kControl = 1u << 10;
constexpr uint16_t k8Bit = 1u << 13;

class EepromDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginInfoRecord info;
    ASSERT_EQ(GetPluginInfo(&info), 1);
    bus.Idle(20);
  }
  _PLUGINCFG& Bound(uint16_t options) {
    bus.Finish(40);
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.optionBits = options;
    return cfg;
  }
  // Every item, the closing idle item included.
  std::string Items() {
    count = Analysis(&cfg);
    return count > 0 ? JoinItems(cfg.resultValues, count + 1) : std::string();
  }
  I2cTestBus bus;
  _PLUGINCFG cfg;
  int count = 0;
};

TEST_F(EepromDecode, FramesGiveTheFieldsOfTheControlByteAndTheTaggedBytes) {
  struct Case {
    const char* name;
    uint16_t options;
    std::function<void(I2cTestBus&)> traffic;
    const char* items;
  };
  const Case cases[] = {
      {"control code, 8-bit word address, write", kValid | kControl | 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA6);
         b.Byte(0x10);
         b.Byte(0x41);
         b.Byte(0x42);
         b.Stop();
       },
       "S CC:0A CS:03 W A WA:10 A D:41 A D:42 A P I I"},
      {"13-bit addresses: high and low address", kValid | kControl | 4,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA6);
         b.Byte(0x1F);
         b.Byte(0x80);
         b.Byte(0x55);
         b.Stop();
       },
       "S CC:0A CS:03 W A HI:1F A LO:80 A D:55 A P I I"},
      {"a read tags no byte", kValid | kControl | 4,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA7);
         b.Byte(0x41);
         b.Byte(0x42, true);
         b.Stop();
       },
       "S CC:0A CS:03 R A D:41 A D:42 N P I I"},
      {"random read: write of the address, repeated START, read", kValid | kControl | 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA0);
         b.Byte(0x10);
         b.Start();
         b.Byte(0xA1);
         b.Byte(0x55, true);
         b.Stop();
       },
       "S CC:0A CS:00 W A WA:10 A I Sr CC:0A CS:00 R A D:55 N P I I"},
      {"24LCS61/62: command fields and a device identifier", kValid | kControl | k24LCS | 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA5);
         b.Byte(0x33);
         b.Byte(0x44);
         b.Stop();
       },
       "S CC:0A OE:00 CMD:01 A ID:33 A D:44 A P I I"},
      {"8-bit addressing: one item per address byte", kValid | k8Bit | 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA0);
         b.Byte(0x10);
         b.Byte(0x41);
         b.Stop();
         b.Idle(20);
         b.Start();
         b.Byte(0xA1);
         b.Byte(0x41, true);
         b.Stop();
       },
       "S W8:A0 A WA:10 A D:41 A P I S R8:A1 A D:41 N P I I"},
      {"a STOP after three bits of a byte", kValid | kControl | 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA0);
         b.Byte(0x10);
         b.Bit(1);
         b.Bit(0);
         b.Bit(1);
         b.Stop();
       },
       "S CC:0A CS:00 W A WA:10 A U P I I"},
      {"settings never stored decode with control code", 2,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA6);
         b.Byte(0x10);
         b.Stop();
       },
       "S CC:0A CS:03 W A WA:10 A P I I"},
      {"a width the settings cannot hold gives plain data", kValid | kControl | 9,
       [](I2cTestBus& b) {
         b.Start();
         b.Byte(0xA6);
         b.Byte(0x10);
         b.Byte(0x41);
         b.Stop();
       },
       "S CC:0A CS:03 W A D:10 A D:41 A P I I"},
      {"START and STOP without a clock: the STOP closes the next frame at its first clock",
       kValid | kControl | 2,
       [](I2cTestBus& b) {
         b.SdaLine(false);
         b.Wait(10);
         b.SdaLine(true);
         b.Wait(10);
         b.Start();
         b.Byte(0xA0);
         b.Byte(0x10);
         b.Stop();
       },
       "I I I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus = I2cTestBus();
    bus.Idle(20);
    c.traffic(bus);
    const uint16_t options = c.options;
    Bound(options);
    EXPECT_EQ(Items(), c.items);
    EXPECT_EQ(cfg.optionBits, options) << "decoding leaves the settings as they are";
  }
}

TEST_F(EepromDecode, FieldsStartAtTheRisesOfTheirFirstBits) {
  bus.Start();
  const int64_t start = bus.Now() - 15;  // the SDA fall
  const int64_t firstRise = bus.Now() + 5;
  bus.Byte(0xA5);
  bus.Byte(0x33);
  bus.Stop();
  auto rise = [&](int k) { return firstRise + 20 * k; };

  Bound(kValid | kControl | 2);
  ASSERT_EQ(Items(), "S CC:0A CS:02 R A D:33 A P I I");
  const std::vector<int64_t> control = {start, rise(0), rise(4), rise(7), rise(8), rise(9)};
  for (size_t i = 0; i < control.size(); ++i) EXPECT_EQ(int64_t(cfg.resultPositions[i]), control[i]) << i;
  EXPECT_EQ(int64_t(cfg.resultPositions[count]), bus.End()) << "closing idle at the range end";

  Bound(kValid | kControl | k24LCS | 2);
  ASSERT_EQ(Items(), "S CC:0A OE:00 CMD:01 A ID:33 A P I I");
  const std::vector<int64_t> commands = {start, rise(0), rise(4), rise(5), rise(8), rise(9)};
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(int64_t(cfg.resultPositions[i]), commands[i]) << i;
}

TEST_F(EepromDecode, NothingToDecodeGivesNoLists) {
  bus.Start();
  bus.Byte(0xA0);
  bus.Stop();
  Bound(kValid | kControl | 2);
  cfg.sampleRate = 0;
  EXPECT_EQ(Analysis(&cfg), 0) << "no sample rate, no 5 ms limit";
  EXPECT_EQ(cfg.resultValues, nullptr);
  cfg.sampleRate = 50000000;
  bus.abort_ = 1;
  EXPECT_EQ(Analysis(&cfg), 0) << "aborted";
  EXPECT_EQ(cfg.resultPositions, nullptr);
  bus.abort_ = 0;
  cfg.noData = [](void*) { return 1; };
  EXPECT_EQ(Analysis(&cfg), 0) << "the host has no data";
  cfg.noData = nullptr;
  EXPECT_EQ(Analysis(&cfg), 7) << "S CC CS W A P I, the closing idle item not counted";
}

TEST_F(EepromDecode, LiveProceduresGiveTheItemsAndReportOfAnalysis) {
  bus.Start();
  bus.Byte(0xA6);
  bus.Byte(0x10);
  bus.Byte(0x41);
  bus.Stop();
  Bound(kValid | kControl | 2);
  std::string report;
  static std::string* sink = nullptr;
  sink = &report;
  cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
    if (data) sink->append(static_cast<const char*>(data), size_t(length));
    return 0;
  };
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqI2CEEPROM64.so");
  const std::string items = Items();
  const std::vector<uint64_t> times(cfg.resultPositions, cfg.resultPositions + count + 1);
  const std::string row = report.substr(
      report.find("\r\n") + 2, report.find("\r\n", report.find("\r\n") + 2) - report.find("\r\n") - 2);

  PluginLiveHost host;
  _PLUGINCFG live = cfg;
  live.writeOutput = nullptr;
  host.Bind(live, &I2cTestBus::Lookup);
  PluginCallbackTable table = host.Table();
  EXPECT_EQ(InitProc(&live, &table), 1);
  EXPECT_EQ(host.created, 2);
  ASSERT_EQ(DecodeProc(&live, &table), 1);
  ASSERT_EQ(DecodeProc(&live, &table), 1) << "every block decodes the whole range again";
  EXPECT_EQ(JoinItems(reinterpret_cast<const int32_t*>(host.words.data()), int64_t(host.words.size())),
            items);
  EXPECT_EQ(std::vector<uint64_t>(host.times.begin(), host.times.end()), times);

  EXPECT_EQ(ReportProc(&live, &table), 1);
  ASSERT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.rows[0].first, -1) << "header first";
  EXPECT_EQ(host.rows[0].second, report.substr(0, report.find("\r\n") + 2));
  EXPECT_EQ(host.rows[1].second, row + "\r\n");
}

// Random plug-in words never read outside a table or crash: run under the
// sanitizer build, this is the check that counts.
TEST_F(EepromDecode, RandomSettingsWordsRunClean) {
  for (int frame = 0; frame < 6; ++frame) {
    bus.Start();
    bus.Byte(uint8_t(0xA0 + frame));
    for (int i = 0; i < 20; ++i) bus.Byte(uint8_t(0x30 + i * frame));
    bus.Bit(1);
    bus.Stop();
    bus.Idle(30);
  }
  Bound(kValid | kControl | 2);
  const _PLUGINCFG base = cfg;
  std::mt19937 random(4711);
  std::string report;
  static std::string* sink = nullptr;
  sink = &report;
  for (int round = 0; round < 300; ++round) {
    cfg = base;
    cfg.optionBits = uint16_t(random());
    cfg.flags = random() & ~(1u << 1);  // a value, never a list
    cfg.displayFormat = int32_t(random() % 7) - 1;
    cfg.channelMap[0].first = int32_t(random() % 3);
    cfg.channelMap[0].second = int32_t(random() % 3);
    for (int k = 0; k < 3; ++k) (&cfg.settings[0].first)[k] = int32_t(random());
    cfg.writeOutput = [](const void* data, int32_t length) -> int32_t {
      if (data) sink->append(static_cast<const char*>(data), size_t(length));
      return 0;
    };
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_fuzz");
    const int n = Analysis(&cfg);
    for (int i = 0; i <= n && n > 0; ++i) {
      char text[128];
      DataConv(&cfg, uint32_t(cfg.resultValues[i]), text, sizeof text);
    }
    char text[8];
    DataConv(&cfg, random(), text, sizeof text);
    char columns[1024];
    GetReportColumnStr(&cfg, columns, sizeof columns);
    ChannelName(&cfg, int32_t(random() % 4) - 1, text, sizeof text);
  }
  EXPECT_FALSE(report.empty());
}

TEST(EepromEntryPoints, LabelsAndColoursOfTheItemWords) {
  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  struct Case {
    uint32_t word;
    uint16_t options;
    uint32_t flags;
    const char* text;
    int colour;  // index into the common table; -1: none given
    int result;
  };
  // Default colours: start 6, control 1, address 2, read 3, write 4, ACK 5,
  // NACK 8, chip 9, output enable 11, device ID 10, command select 12,
  // data 13, stop 6.
  const Case cases[] = {
      {0x40000000u, 0x1402, 0, "S", 6, 1},
      {0x40000001u, 0x1402, 0, "Sr", 6, 1},
      {0x80000005u, 0x1402, 0, "Control Code: 5", 1, 1},
      {0x80000005u, 0x1402, 1u << 10, "5", 1, 1},
      {0x00200005u, 0x1402, 0, "Chip Select: 5", 9, 1},
      {0x00200005u, 0x1402, 1u << 10, "5", 9, 1},
      {0x00400001u, 0x1402, 0, "OE: 1", 11, 1},
      {0x00010002u, 0x1402, 0, "Command Select: Write", 12, 1},
      {0x00010000u, 0x1402, 0, "Command Select: Set Write Protection Fuse", 12, 1},
      {0x00010003u, 0x1402, 0, "Command Select: 03", 12, 1},
      {0x00000250u, 0x1402, 0, "Addr(7b): 50", 1, 1},
      {0x040001A0u, 0x1402, 0, "Wr(8b): A0", 1, 1},
      {0x020001A1u, 0x1402, 0, "Rd(8b): A1", 1, 1},
      {0x02000001u, 0x1402, 0, "Rd", 3, 1},
      {0x04000000u, 0x1402, 0, "Wr", 4, 1},
      {0x08000000u, 0x1402, 0, "A", 5, 1},
      {0x00100001u, 0x1402, 0, "N", 8, 1},
      {0x00001010u, 0x1402, 0, "Word Address: 10", 2, 1},
      {0x000020FFu, 0x1404, 0, "Address(Hi): 1F", 2, 1},
      {0x000040FFu, 0x1400, 0, "Address(Lo): 0F", 2, 1},
      {0x000020FFu, 0x1409, 0, "Address(Hi): FF", 2, 1},
      {0x00800033u, 0x1402, 0, "Device ID: 33", 10, 1},
      {0x00020041u, 0x1402, 0, "Data: 41", 13, 1},
      {0x00020041u, 0x1402, 1u << 10, "41", 13, 1},
      {0x00000000u, 0x1402, 0, "P", 6, 1},
      {0x10000000u, 0x1402, 0, "Unknown", 14, 1},
      {0x10000000u, 0x1402, 1u << 10, "U", 14, 1},
      {0x20000000u, 0x1402, 0, "", -1, 0},
      {0x00000401u, 0x1402, 0, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    cfg.optionBits = c.options;
    cfg.flags = c.flags;
    cfg.coloursGiven = 0;
    cfg.backColour = 0x12345678;
    char text[128] = {};
    EXPECT_EQ(DataConv(&cfg, c.word, text, sizeof text), c.result);
    EXPECT_STREQ(text, c.text);
    if (c.colour >= 0) {
      EXPECT_EQ(cfg.coloursGiven, 24u);
      EXPECT_EQ(cfg.backColour, CColorPicker::BackColor(c.colour));
      EXPECT_EQ(cfg.textColour, CColorPicker::TextColor(c.colour));
    } else {
      EXPECT_EQ(cfg.backColour, 0x12345678u) << "idle: no colours";
    }
  }
  cfg.displayFormat = 4;
  char text[128];
  DataConv(&cfg, 0x00020041u, text, sizeof text);
  EXPECT_STREQ(text, "Data: 41") << "ASCII shows as hexadecimal";
  cfg.displayFormat = 1;
  DataConv(&cfg, 0x00010003u, text, sizeof text);
  EXPECT_STREQ(text, "Command Select: 3");
}

TEST(EepromEntryPoints, ColumnsNamesAndInfo) {
  PluginInfoRecord info;
  ASSERT_EQ(GetPluginInfo(&info), 1);
  EXPECT_STREQ(info.name, "I2C(EEPROM)");
  EXPECT_EQ(info.flags, 0x4000009Cu);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(info.decoderId, 64);
  EXPECT_EQ(GetPluginInfo(nullptr), 0);

  _PLUGINCFG cfg = {};
  DefaultSettings(&cfg);
  EXPECT_EQ(cfg.optionBits, 0x1402);
  EXPECT_EQ(uint32_t(cfg.settings[0].second), 0x98543216u);
  EXPECT_EQ(uint32_t(cfg.settings[1].first), 0x0016DCABu);
  EXPECT_EQ(cfg.channelsInUse, 2);
  EXPECT_EQ(cfg.dialogResult, 1);

  const std::string data = ",D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII";
  struct Case {
    uint16_t options;
    std::string columns;
  };
  const Case cases[] = {
      {0x1402, "Clock,Control Code,Chip Select,Read/Write,Word Address" + data},
      {0x1404, "Clock,Control Code,Chip Select,Read/Write,High Address,Low Address" + data},
      {0x1412, "Clock,Control Code,Output Enable,Command Select,Device ID,Address" + data + ",Information"},
      {0x1804, "Clock,Slave Address(7b),Read/Write,High Address,Low Address" + data},
      {0x3000, "Clock,Slave Address(8b),Read/Write,Word Address" + data},
      {0x140F, "Clock,Control Code,Chip Select,Read/Write,Word Address" + data},
  };
  for (const Case& c : cases) {
    cfg.optionBits = c.options;
    char columns[1024];
    EXPECT_EQ(GetReportColumnStr(&cfg, columns, sizeof columns), 1);
    EXPECT_EQ(columns, c.columns);
  }
  // Analysis sets the published widths of its layout before it decodes
  // (entries of other layouts stay as they were).
  const int32_t* widths = info.columnWidthHints;
  cfg.sampleRate = 0;
  cfg.optionBits = 0x1804;
  Analysis(&cfg);
  cfg.optionBits = 0x1402;
  Analysis(&cfg);
  EXPECT_EQ(std::vector<int32_t>(widths, widths + 5), (std::vector<int32_t>{150, 125, 125, 125, 40}));
  EXPECT_EQ(widths[19], 40);
  EXPECT_EQ(widths[20], 120);
  cfg.optionBits = 0x1804;
  Analysis(&cfg);
  EXPECT_EQ(widths[0], 150);
  EXPECT_EQ(widths[3], 125);
  EXPECT_EQ(widths[4], 40);
  EXPECT_EQ(widths[20], 120);
  EXPECT_EQ(widths[25], 0);

  char small[6];
  GetReportColumnStr(&cfg, small, sizeof small);
  EXPECT_STREQ(small, "Clock");

  char text[32];
  cfg.channelMap[0].first = 4;
  cfg.channelMap[0].second = 7;
  EXPECT_EQ(ChannelName(&cfg, 0, text, sizeof text), 1);
  EXPECT_STREQ(text, "4 SCL");
  EXPECT_EQ(ChannelName(&cfg, 1, text, sizeof text), 1);
  EXPECT_STREQ(text, "7 SDA");
  EXPECT_EQ(ChannelName(&cfg, 2, text, sizeof text), 0);
}

}  // namespace
