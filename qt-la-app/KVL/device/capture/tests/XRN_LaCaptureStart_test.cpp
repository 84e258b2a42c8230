// The settings of a capture reach the analyzer as the expected calls and
// blocks when a device-memory capture starts.
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

#include "device/capture/tests/CaptureFixture.h"

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct PushCase {
  const char* name;
  std::function<void(XRN_LaCapture&, CaptureTestPage&)> set;
  std::vector<std::string> expected;
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class SettingsPushTest : public CaptureFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(SettingsPushTest, ReachesTheDevice) {
  const PushCase& c = GetParam();
  c.set(*capture, page);
  device.calls.clear();
  capture->CheckDsoReady();
  ASSERT_TRUE(capture->IsRunning());
  for (const std::string& call : c.expected) EXPECT_TRUE(device.Has(call)) << c.name << ": " << call;
}

const std::string kZeroState = Repeat("00", 36);
// Clock mode 1: byte 2 set, words at 4 and 20 = -1, at 12 and 28 = -2.
const std::string kRisingState =
    "00000100" + Repeat("ff", 8) + "fe" + Repeat("ff", 7) + Repeat("ff", 8) + "fe" + Repeat("ff", 7);

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPushTest,
    ::testing::Values(
        PushCase{
            "defaults",
            [](XRN_LaCapture&, CaptureTestPage&) {},
            {"paSetSampleRate(3,200000000)", "paSetChWidth(3,16)", "paSetStateModeEx(3,0," + kZeroState + ")",
             "paSetLAThresholdEx(3,1600,0)", "paSetLAThresholdEx(3,1600,3)", "paSetChMaskLo(3,0xffff)",
             "paSetChMaskHi(3,0x0)", "laSetTrigPos(3,31,50)", "paSetTrigDelay(3,0)", "paSetDDRParam(3,0,0)",
             "paSetDDRParam(3,3,0)", "paEnableLAMode(3,1)", "paSetTrigOutBehavior(3,0,0)"}},
        PushCase{"rate, channels, thresholds, mask, memory",
                 [](XRN_LaCapture& c, CaptureTestPage&) {
                   c.setSampleRate(1000000000);
                   c.setChannelMode(32);
                   c.setThreshold(1800, 0);
                   c.setThreshold(-900, 2);
                   c.setChannelMask(0xFFFF00FFull);
                   c.ApplyMemoryDepth(64ll << 20);
                 },
                 {"paSetSampleRate(3,1000000000)", "paSetChWidth(3,32)", "paSetLAThresholdEx(3,1800,0)",
                  "paSetLAThresholdEx(3,-900,2)", "paSetChMaskLo(3,0xffff00ff)", "laSetTrigPos(3,64,50)"}},
        PushCase{"state clock on the rising edge",
                 [](XRN_LaCapture& c, CaptureTestPage&) { c.setClockMode(1); },
                 {"paSetSampleRate(3,333000000)", "paSetStateModeEx(3,1," + kRisingState + ")"}},
        PushCase{"128 channels",
                 [](XRN_LaCapture& c, CaptureTestPage& p) {
                   p.pods = 8;
                   c.setChannelMode(128);
                   c.setChannelMask_128(~0ull, 0xF0Full);
                 },
                 {"paSetChWidth(3,128)", "paSetChMaskLo(3,0xffffffffffffffff)", "paSetChMaskHi(3,0xf0f)"}},
        PushCase{"Schmitt trigger keeps 16 channels",
                 [](XRN_LaCapture& c, CaptureTestPage&) {
                   c.setChannelMode(32);
                   c.setChannelMask(0xFFFFFFFFull);
                   c.onUpdateSchmitt(true, false);
                 },
                 {"paSetSchmittEnable(3,1)", "paSetChMaskLo(3,0xffff)"}},
        PushCase{"forced 200 MHz and a trigger position of 100 percent",
                 [](XRN_LaCapture& c, CaptureTestPage&) {
                   c.setSampleRate(500000000);
                   c.TriggerRecord().setFlags(0x80);
                   c.TriggerRecord().setTriggerPosition(100);
                 },
                 {"paSetSampleRate(3,200000000)", "laSetTrigPos(3,31,99)"}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return "Case" + std::to_string(info.index); });

// The settings go out before the firmware, the trigger image and the run,
// in the order the analyzer needs them.
TEST_F(CaptureFixture, DeviceMemoryStartRunsInOrder) {
  capture->BeginCapture();
  capture->CheckDsoReady();
  const int state = device.IndexOf("paSetStateModeEx(3,0," + Repeat("00", 36) + ")");
  const int stop = device.IndexOf("laStop(3)", state);
  const int firmware = device.IndexOf("paSelectProtocolOC(3,300,200000000,0,0)", stop);
  const int pos = device.IndexOf("laSetTrigPos(3,31,50)", firmware);
  const int image = device.IndexOf("paSendCmd(3,1,1180)", pos);
  const int run = device.IndexOf("laRun(3)", image);
  EXPECT_GE(state, 0);
  EXPECT_GT(stop, state);
  EXPECT_GT(firmware, stop);
  EXPECT_GT(pos, firmware);
  EXPECT_GT(image, pos);
  EXPECT_GT(run, image);
  // The free-run image: word 150 = 0xFFFF, mask words all ones.
  ASSERT_FALSE(device.images.empty());
  const QByteArray& img = device.images.back();
  EXPECT_EQ(uchar(img[150]), 0xFF);
  EXPECT_EQ(uchar(img[151]), 0xFF);
  EXPECT_EQ(uchar(img[80]), 0xFF);
  EXPECT_TRUE(capture->IsRunning());

  // A second start while the poll runs does nothing.
  device.calls.clear();
  capture->StartCaptureDeviceMemory();
  EXPECT_TRUE(device.CallsOf("laRun").empty());
}

TEST_F(CaptureFixture, FirmwareLoadFailureAbortsTheStart) {
  device.protocolLoads = false;
  QSignalSpy failed(capture.get(), &XRN_LaCapture::sig_FwLoadFailed);
  QSignalSpy progress(capture.get(), &XRN_LaCapture::UpdateCaptureProgress);
  capture->BeginCapture();
  capture->CheckDsoReady();
  EXPECT_EQ(failed.count(), 1);
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_TRUE(capture->IsFwLoadFailed());
  EXPECT_TRUE(device.CallsOf("laRun").empty());
  EXPECT_TRUE(device.Has("paStop(3)"));
  capture->ReportFwLoadFailure();
  ASSERT_GE(progress.count(), 1);
  EXPECT_EQ(progress.last().at(1).toInt(), 28);
}

TEST_F(CaptureFixture, TriggerDelayIsCountedInSamplesForLevelKindsOnly) {
  capture->TriggerRecord().setDelay(1000000);  // 1 us at 200 MHz: 200 samples
  capture->CheckDsoReady();
  EXPECT_TRUE(device.Has("paSetTrigDelay(3,200)"));
}

TEST_F(CaptureFixture, NewPagesStartWithTheirDefaults) {
  EXPECT_EQ(capture->GetSelectedSampleRate(), 200000000u);
  EXPECT_EQ(capture->GetDataSampleRate(), 200000000u);
  EXPECT_EQ(capture->GetStorageMode(), 1);
  EXPECT_EQ(capture->GetMemorySize(), 32768000);
  EXPECT_EQ(capture->GetChannelCount(), 16);
  EXPECT_EQ(capture->GetThreshold(15), 1600);
  EXPECT_EQ(capture->GetFirmwareModeId(), 300);
  EXPECT_EQ(capture->TriggerRecord().triggerPosition(), 50u);
  EXPECT_EQ(capture->GetDeviceTriggerOffset(8), 0u);
  XRN_LaCapture::newPageIsLive = true;
  XRN_LaCapture live(&page, &store);
  XRN_LaCapture::newPageIsLive = false;
  EXPECT_EQ(live.GetSelectedSampleRate(), 50000000u);
  EXPECT_EQ(live.GetStorageMode(), 3);
  EXPECT_EQ(live.GetMemorySize(), 0xFA00000);
}

}  // namespace

namespace {

class StackTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    page.channelLimit = 128;  // the page of a stack of two offers 128 channels
    int deviceSlots[2] = {3, 4};
    capture->setVMIndex(deviceSlots, 2);
    device.calls.clear();
  }
};

// The secondary analyzer is set up, armed on the trigger input and run
// before the primary one starts.
TEST_F(StackTest, SecondaryDeviceRunsFirstAndArmed) {
  device.fwBySlot[4] = {FakeDevice::FwBlock(0, false, 0x10000)};
  device.fwBySlot[3] = {FakeDevice::FwBlock(0, false, 0)};
  capture->StartCaptureByStorageMode();
  ASSERT_TRUE(capture->IsRunning());
  EXPECT_EQ(capture->GetChannelCount(), 128);
  const int secondaryRun = device.IndexOf("laRun(4)");
  const int primaryRun = device.IndexOf("laRun(3)");
  ASSERT_GE(secondaryRun, 0);
  EXPECT_GT(primaryRun, secondaryRun);
  EXPECT_TRUE(device.Has("paSetAutoRef(4,1)"));
  EXPECT_TRUE(device.Has("paSetAutoRef(3,0)"));
  EXPECT_LT(device.IndexOf("paSetTrigIn(4,1)"), secondaryRun);
  // Each analyzer gets its own 64 channels.
  EXPECT_TRUE(device.Has("paSetChMaskLo(4,0xffffffffffffffff)"));
  EXPECT_TRUE(device.Has("paSetChMaskHi(4,0x0)"));
  // The secondary's image is the manual level image: stop word 0.
  int secondaryImages = 0;
  for (size_t i = 0; i < device.images.size(); ++i) {
    if (device.imageSlots[i] != 4) continue;
    ++secondaryImages;
    EXPECT_EQ(device.images[i].size(), 1180);
    EXPECT_EQ(uchar(device.images[i][150]), 0);
  }
  EXPECT_EQ(secondaryImages, 1);
}

TEST_F(StackTest, SecondaryThatNeverArmsStopsTheStartSilently) {
  device.fwBySlot[4] = {FakeDevice::FwBlock(0, false, 0)};
  QSignalSpy failed(capture.get(), &XRN_LaCapture::sig_FwLoadFailed);
  capture->StartCaptureByStorageMode();
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_TRUE(device.CallsOf("laRun(3)").empty());
  EXPECT_EQ(failed.count(), 0);
}

TEST_F(StackTest, PcRamStartsNothingWithTwoDevices) {
  capture->ApplyStorageMode(0);
  EXPECT_EQ(capture->GetStorageMode(), 1);  // a stack captures into device memory
  EXPECT_FALSE(capture->SetStorageMode(2));
}

TEST_F(CaptureFixture, LiveCaptureRunsUntilThePageStopsIt) {
  ASSERT_TRUE(capture->SetStorageMode(3));
  capture->BeginCapture();
  ASSERT_TRUE(capture->IsRunning());
  EXPECT_LT(device.IndexOf("paSetDDRParam(3,6,1)"), device.IndexOf("laRun(3)"));
  EXPECT_TRUE(device.Has("laSetTrigPos(3,2147483647,1)"));
  capture->checkDataReady();
  EXPECT_EQ(page.stops, 1);
  capture->StopLiveDevice();
  EXPECT_FALSE(capture->IsRunning());
  EXPECT_TRUE(device.Has("paStop(3)"));
}

}  // namespace
