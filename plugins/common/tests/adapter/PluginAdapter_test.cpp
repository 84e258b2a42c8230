#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DecoderPluginApi.h"
#include "PluginConfig.h"
#include "PluginMsgInfo.h"
#include "TempDir.h"
#include "cOpenDecFunc.h"

extern "C" {
PluginBool GetPluginInfo(PluginInfoRecord* info);
int32_t GetQuickSetInfo(PluginQuickSetInfo* info);
void ConfigDialog(_PLUGINCFG* cfg);
int32_t DefaultSettings(_PLUGINCFG* cfg);
PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size);
int32_t Analysis(_PLUGINCFG* cfg);
PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size);
}
int32_t GetReportColumnStr(_PLUGINCFG* cfg, char* text, int* length);
extern int32_t QuickSetEntries;

namespace {

// Channel 0 toggles every 10 samples up to sample 100.
int64_t Lookup(int64_t sample, void* out) {
  std::memset(out, 0, 16);
  static_cast<uint8_t*>(out)[0] = uint8_t((sample / 10) & 1);
  return sample >= 100 ? -1 : (sample / 10 + 1) * 10;
}

std::string Report;
int32_t Collect(const void* data, int32_t length) {
  if (data) Report.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

class Adapter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The decoder's result files go to a private working folder.
    work = folder.path().toUtf8() + "/";
    SetMsgInfo(kMsgWorkDirectory, work.data());
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = Lookup;
    cfg.abortFlag = &abort;
    cfg.rangePoints[0] = 100;
    cfg.lastSample = 100;
    PluginInfoRecord info;
    info.columnWidthHints = nullptr;
    GetPluginInfo(&info);
  }
  TempDir folder;
  QByteArray work;
  _PLUGINCFG cfg;
  int32_t abort = 0;
};

TEST_F(Adapter, ConfigurationCrossesBothWays) {
  int32_t hints[] = {1, 0};
  PluginInfoRecord info;
  std::memset(&info, 0xA5, sizeof info);
  info.columnWidthHints = hints;
  EXPECT_EQ(GetPluginInfo(&info), 3);
  EXPECT_EQ(info.flags, 0x400000DCu);
  EXPECT_EQ(info.columnWidthHints, hints) << "the host's pointer is kept";
  EXPECT_EQ(info.decoderId, -1);
  EXPECT_STREQ(info.name, "AdapterTest");

  cfg.settings[0].first = 1;  // the test dialog accepts
  ConfigDialog(&cfg);
  EXPECT_EQ(cfg.dialogResult, 1);
  EXPECT_EQ(cfg.settings[2].first, 0x5EE) << "settings written back";
  char text[64];
  cfg.channelMap[1].first = 42;  // word 2 of the flat map
  ChannelName(&cfg, 2, text, sizeof text);
  EXPECT_STREQ(text, "42");
  EXPECT_EQ(cfg.dialogResult, 2) << "any later converting call leaves 2";
  int length = 0;
  EXPECT_EQ(GetReportColumnStr(&cfg, text, &length), 1);
  EXPECT_STREQ(text, "Clock,Value");
  EXPECT_EQ(length, 12);
}

TEST_F(Adapter, ExternalParametersNeedTheirTag) {
  int block = 0;
  cfg.extParam = &block;
  cfg.extParamTag = 0x12345678;
  PluginConfig record;
  PluginCfgFromHost(nullptr, &record, &cfg);
  EXPECT_EQ(record.extParam, nullptr);
  cfg.extParamTag = PLUGIN_EXT_PARAM_TAG;
  PluginCfgFromHost(nullptr, &record, &cfg);
  EXPECT_EQ(static_cast<void*>(record.extParam), &block);
  EXPECT_EQ(record.size, 1272u);
}

TEST_F(Adapter, DataConvHandsOverAListAndColours) {
  char text[64];
  cfg.settings[1].first = 3;
  DataConv(&cfg, 0x1234, text, sizeof text);
  EXPECT_STREQ(text, "1:1234") << "a single value becomes {1, value}";
  EXPECT_EQ(cfg.coloursGiven, 24u);
  EXPECT_EQ(cfg.backColour, 0xCCFFCCu);
  int32_t list[] = {2, 0xBEEF, 7};
  cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
  DataConv(&cfg, reinterpret_cast<uint64_t>(list), text, sizeof text);
  EXPECT_STREQ(text, "2:BEEF") << "the host's own list";
  cfg.flags = 0;
  cfg.settings[1].first = -1;
  cfg.textColour = 0x11;
  DataConv(&cfg, 1, text, sizeof text);
  EXPECT_EQ(cfg.coloursGiven, 0u);
  EXPECT_EQ(cfg.textColour, 0x11u) << "left as the host set it";
  cfg.dialogResult = 7;
  DataConv(&cfg, 1, text, sizeof text);
  EXPECT_EQ(cfg.dialogResult, 7) << "DataConv writes nothing back";
}

TEST_F(Adapter, AnalysisThroughTheCallContext) {
  Report.clear();
  cfg.writeOutput = Collect;
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP1");
  abort = 5;
  const int32_t n = Analysis(&cfg);
  ASSERT_EQ(n, 9);
  EXPECT_EQ(abort, 0) << "cleared before decoding";
  EXPECT_EQ(cfg.resultPositions[0], 10u);
  EXPECT_EQ(cfg.resultValues[0], 1);
  EXPECT_EQ(cfg.progress, 1000);
  EXPECT_EQ(Report.substr(Report.size() - 16), "|@0123|@90,\"1\"\r\n");

  int live = 0;
  cfg.liveHandle = &live;
  abort = 5;
  EXPECT_EQ(Analysis(&cfg), 0);
  EXPECT_EQ(abort, 5) << "live mode: nothing touched";
}

TEST_F(Adapter, QuickSetEntriesOnlyOnRequest) {
  PluginQuickSetInfo info = {};
  GetQuickSetInfo(&info);
  EXPECT_EQ(info.channelCount, 3);
  EXPECT_EQ(info.entryCount, 0);
  info = {};
  info.channelCount = kPluginQuickSetRequestTag;
  GetQuickSetInfo(&info);
  EXPECT_EQ(info.entryCount, 2);
  EXPECT_EQ(info.entryExtra, 77);
  EXPECT_STREQ(&info.entries[8], "E1");
  QuickSetEntries = 8;
  info = {};
  info.channelCount = kPluginQuickSetRequestTag;
  GetQuickSetInfo(&info);
  EXPECT_EQ(info.sampleRate, 25000000);
  EXPECT_EQ(info.entryCount, 0) << "8 entries are more than the record holds";
  QuickSetEntries = 2;
}

TEST(CallContext, FailsSoftlyWithErrorCodes) {
  cOpenDecFunc context;
  EXPECT_EQ(context.WaveStartTime(), -1);
  EXPECT_EQ(context.ErrorCode(), cOpenDecFunc::kNoObject);
  EXPECT_EQ(context.CheckAbort(), 1) << "no host: stop";
  EXPECT_EQ(context.ErrorCode(), cOpenDecFunc::kNoError);
  EXPECT_FALSE(context.OpenWave(0, 10));
  EXPECT_EQ(context.ErrorCode(), cOpenDecFunc::kNoHostRecord);
  EXPECT_FALSE(context.SetReportCellColor(-1, 0));
  EXPECT_EQ(context.ErrorCode(), cOpenDecFunc::kNoObject);

  _PLUGINCFG cfg = {};
  int32_t abort = 1;
  cfg.abortFlag = &abort;
  cfg.noData = [](void*) { return int32_t(1); };
  context.SetHostConfig(&cfg);
  EXPECT_EQ(context.CheckAbort(), 3);
  context.SetProgress(500);
  EXPECT_EQ(cfg.progress, 0) << "no range yet";
  context.SetProgressRange(0, 800, 1000);
  context.SetProgress(500);
  EXPECT_EQ(cfg.progress, 400);
  context.SetProgress(1000);
  EXPECT_EQ(cfg.progress, 800);

  cfg.lookupSample = Lookup;
  cfg.lastSample = 100;
  ASSERT_TRUE(context.OpenWave(20, 60));
  uint8_t sample[16];
  EXPECT_FALSE(context.ReadSample(nullptr, nullptr));
  EXPECT_EQ(context.ErrorCode(), cOpenDecFunc::kNullBuffer);
  EXPECT_TRUE(context.ReadSample(nullptr, sample)) << "at the range start";
  EXPECT_EQ(sample[0], 0);
  context.CloseWave();
}

}  // namespace
