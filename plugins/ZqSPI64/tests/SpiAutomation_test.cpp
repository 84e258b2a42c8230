// The automation interface of the SPI plug-in: the analysis request goes to
// the registered host, the decode report is read back row by row and field
// by field, and failures leave their code.
#include <gtest/gtest.h>

#include <cstring>

#include "SpiDecodeFixture.h"
#include "ZqSdkAutomation.h"

namespace {

const auto* const Work = ::testing::AddGlobalTestEnvironment(new SpiWorkFolder);

struct FakeHost {
  static inline uint32_t lastCommand = 0;
  static inline void* lastData = nullptr;
  static inline bool accept = true;
  static inline char decoderName[64] = "spi";
  static int32_t GetError() { return 77; }
  static PluginBool Command(uint32_t command, void* data) {
    lastCommand = command;
    lastData = data;
    if (command == sdk::kCommandDecoderName && data)
      std::snprintf(static_cast<char*>(data), 64, "%s", decoderName);
    return accept ? 1 : 0;
  }
  static PluginBool LoadSettings(void*, void* record) { return record ? 1 : 0; }
  static PluginBool StartCapture(void*) { return 1; }
  static SdkHostOps Ops() {
    SdkHostOps ops = {};
    ops.GetError = GetError;
    ops.Command = Command;
    ops.LoadSettings = LoadSettings;
    ops.StartCapture = StartCapture;
    return ops;
  }
};

class SpiAutomation : public ::testing::Test {
 protected:
  void SetUp() override { sdk::ResetAutomation(); }
  void TearDown() override { sdk::ResetAutomation(); }
};

TEST_F(SpiAutomation, AnalysisGoesToTheHostAndFailuresKeepItsError) {
  EXPECT_EQ(qzlaSDKAnalysis(), 0) << "no host registered";
  const SdkHostOps ops = FakeHost::Ops();
  ASSERT_EQ(qzlaSDKRegisterHost(&ops), 1);
  FakeHost::accept = true;
  EXPECT_EQ(qzlaSDKAnalysis(), 1);
  EXPECT_EQ(FakeHost::lastCommand, 0x31196108u);
  EXPECT_EQ(FakeHost::lastData, &sdk::AnalysisConfig());
  FakeHost::accept = false;
  EXPECT_EQ(qzlaSDKAnalysis(), 0);
  EXPECT_EQ(qzlaSDKGetLastErr(), 77);

  sdk::AnalysisConfig().progress = 420;
  EXPECT_EQ(qzlaSDKAnalysisProgress(), 420);
  EXPECT_EQ(qzlaSDKAnalysisStop(), 1);
  EXPECT_EQ(qzlaSDKAnalysisProgress(), 1000);
}

TEST_F(SpiAutomation, CaptureChecksTheDecoderTheSettingsSelect) {
  const SdkHostOps ops = FakeHost::Ops();
  qzlaSDKRegisterHost(&ops);
  FakeHost::accept = true;
  std::snprintf(FakeHost::decoderName, 64, "spi");
  PluginInfoRecord info;
  GetPluginInfo(&info);
  EXPECT_EQ(qzlaSDKCapture(nullptr, "/tmp/run.bin"), 1) << "the name is compared without case";
  std::snprintf(FakeHost::decoderName, 64, "I2C");
  EXPECT_EQ(qzlaSDKCapture(nullptr, nullptr), 0);
  EXPECT_EQ(qzlaSDKGetLastErr(), 8198);
}

TEST_F(SpiAutomation, ReportRowsAreFramesWithTheirWords) {
  EXPECT_EQ(qzlaSDKRdRPTInit(), 0) << "no report yet";
  EXPECT_EQ(qzlaSDKGetLastErr(), 8193);
  EXPECT_EQ(qzlaSDKRdRPTTimestamp(0), -1);

  // Two frames: 3 words and 1 word.
  SpiTestBus bus;
  bus.SetMode(SpiTestBus::Mode());
  bus.Wait(10);
  std::vector<int64_t> first, second;
  bus.Select(true);
  bus.Word(0x11, 0, 8, &first);
  bus.Word(0x22, 0, 8);
  bus.Word(0x33, 0, 8);
  bus.Wait(5);
  bus.Select(false);
  bus.Wait(40);
  bus.Select(true);
  bus.Word(0x44, 0, 8, &second);
  bus.Wait(5);
  bus.Select(false);
  bus.Finish(20);
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  FourWire(cfg);
  cfg.flags |= 1u << 9;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP0002_SPI");
  PluginInfoRecord info;
  GetPluginInfo(&info);
  ASSERT_GT(Analysis(&cfg), 0);
  EXPECT_EQ(qzlaSDKAnalysisFinished(), 1);
  EXPECT_NE(sdk::ReportName().find("ZqSPI_"), std::string::npos) << sdk::ReportName();

  ASSERT_EQ(qzlaSDKRdRPTInit(), 1);
  ASSERT_EQ(qzlaSDKRdRPTLineNum(), 2);
  ASSERT_EQ(qzlaSDKRdRPTFieldNum(), 1);
  char name[16];
  ASSERT_EQ(qzlaSDKRdRPTFieldName(0, name), 1);
  EXPECT_STREQ(name, "DATA");
  EXPECT_EQ(qzlaSDKRdRPTFieldID(0), 0);
  EXPECT_EQ(qzlaSDKRdRPTFieldDataSize(0), 1);
  EXPECT_EQ(qzlaSDKRdRPTFieldID(5), 255);
  EXPECT_EQ(qzlaSDKRdRPTFieldName(0, nullptr), 0);
  EXPECT_EQ(qzlaSDKGetLastErr(), 8193);
  EXPECT_EQ(qzlaSDKRdRPTTimestamp(0), first[0]);
  EXPECT_EQ(qzlaSDKRdRPTTimestamp(1), second[0]);
  const uint8_t words[3] = {0x11, 0x22, 0x33};
  for (int k = 0; k < 3; ++k) {
    uint8_t type = 0xFF;
    void* value = nullptr;
    ASSERT_EQ(qzlaSDKRdRPTData(0, k, &type, &value), 1);
    EXPECT_EQ(type, 0);
    uint64_t v = 0;
    std::memcpy(&v, value, 8);
    EXPECT_EQ(v, words[k]);
  }
  uint8_t type = 0;
  void* value = nullptr;
  EXPECT_EQ(qzlaSDKRdRPTData(0, 3, &type, &value), 0) << "the first row has three values";
  EXPECT_EQ(qzlaSDKRdRPTData(2, 0, &type, &value), 0);
  EXPECT_EQ(qzlaSDKGetLastErr(), 8194);
  EXPECT_EQ(qzlaSDKRdRPTTimestamp(9), -1);
  EXPECT_EQ(qzlaSDKRdRPTClose(), 0);
  EXPECT_EQ(qzlaSDKRdRPTLineNum(), 0);
  EXPECT_EQ(qzlaSDKRdRPTFieldDataSize(0), -1);
}

}  // namespace
