// The stacked oscilloscope of the capture controller against the simulated
// oscilloscopes: connecting on both routes, a capture that arms it first
// and reads its waveforms after, a failed arm, the release, and the
// remote-control connect, disconnect and export.
#include <QSignalSpy>

#include <algorithm>
#include <cstdlib>

#include "device/capture/DsoStackDialogRun.h"
#include "device/capture/tests/CaptureFixture.h"
#include "dso/link/CurrentStackDso.h"
#include "dso/link/DsoStackSession.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/StackDso.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

// A page whose person fills the stacking dialog as the test says and whose
// warning boxes are noted.
class DsoTestPage : public CaptureTestPage {
 public:
  bool RunDsoStackDialog(DsoStackDialogRun& run) override {
    ++dialogs;
    run.accepted = accept;
    run.settings = answer;
    run.routeSwitched = dialogs <= switchRouteTimes;
    return true;
  }
  void ShowDsoWarning(const QString& title, const QString& text) override { warnings << title + ": " + text; }

  DsoStackSettings answer;
  bool accept = true;
  int switchRouteTimes = 0;
  int dialogs = 0;
  QStringList warnings;
};

class DsoCaptureTest : public DsoTestBench {
 protected:
  void SetUp() override {
    DsoTestBench::SetUp();
    device.Install();
    store.Create();
    Route(true);
    capture = std::make_unique<XRN_LaCapture>(&page, &store);
    capture->SetCommandSettleMs(0);
    capture->SetDsoWaitScale(0);
    int slot = 3;
    capture->setVMIndex(&slot, 1);
    info = std::make_unique<QSignalSpy>(capture.get(), &XRN_LaCapture::sig_UpdateDsoInfo);
    released = std::make_unique<QSignalSpy>(capture.get(), &XRN_LaCapture::sig_DsoWfmRelease);
  }
  void TearDown() override {
    info.reset();
    released.reset();
    capture.reset();
    ReplaceCurrentStackDso(nullptr, 0);
    DeviceApi::Clear();
    ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
    ResetDsoStackRouteForTest();
    DsoTestBench::TearDown();
  }
  static void Route(bool generic) {
    ::setenv("ZIZIDEROV_DSO_STACK_V2", generic ? "1" : "0", 1);
    ResetDsoStackRouteForTest();
  }
  // A simulated Tektronix with the channels asked for, reached on 127.0.0.9.
  SimScope& Tektronix(int channels) {
    SimScopeOptions options;
    options.channels = channels;
    options.channelsOn = (1u << channels) - 1;
    options.recordLength = 400;
    options.answerBeyondChannels = false;
    SimScope& scope = StartScope(options);
    WriteAliases({"TCPIP::127.0.0.9::INSTR = " + Endpoint(scope)});
    page.answer.brand = 8;
    page.answer.interface = 1;
    const int32_t address[4] = {127, 0, 0, 9};
    std::copy(address, address + 4, page.answer.address);
    return scope;
  }
  // The maker's own oscilloscope, which the first-generation driver finds
  // through the stand-in library.
  SimScope& OwnBrand(SimScopeOptions options = SimScopeOptions()) {
    options.brand = 1;
    SimScope& scope = StartScope(options);
    ::setenv("ZQ_VISA_ADDRESS", QString("127.0.0.1:%1").arg(scope.Port()).toLatin1().constData(), 1);
    return scope;
  }
  static int Count(SimScope& scope, const std::string& command) {
    const auto log = scope.Instrument().CommandLog();
    return int(std::count(log.begin(), log.end(), command));
  }
  // A device-memory capture of the fake analyzer polled to its end.
  void RunDeviceMemoryCapture() {
    device.memory.assign(64 * 64, 0);
    device.fwBlocks = {FakeDevice::FwBlock(0, false, 0x10000), FakeDevice::FwBlock(64, true, 0x40000 | 7)};
    QSignalSpy cleared(capture.get(), &XRN_LaCapture::ClearRunning);
    capture->BeginCapture();
    ASSERT_TRUE(cleared.wait(20000) || !cleared.isEmpty());
  }

  FakeDevice device;
  DsoTestPage page;
  WfmDataStore store;
  std::unique_ptr<XRN_LaCapture> capture;
  std::unique_ptr<QSignalSpy> info;
  std::unique_ptr<QSignalSpy> released;
};

TEST_F(DsoCaptureTest, GenericConnectWithThreeChannelsKeepsTwoPairs) {
  Tektronix(3);
  capture->on_ConnectDSO();
  ASSERT_TRUE(capture->IsDsoStacked()) << page.warnings.join("|").toStdString();
  EXPECT_EQ(capture->GetDsoChannelCount(), 3);
  EXPECT_EQ(capture->GetDsoPairCount(), 2);
  EXPECT_EQ(capture->SegmentRecordCapacity(), 4);
  ASSERT_FALSE(info->isEmpty());
  EXPECT_EQ(info->last().at(1).toInt(), 3);
  EXPECT_FALSE(info->last().at(0).toString().isEmpty());
  EXPECT_EQ(capture->GetDsoInfoText(), info->last().at(0).toString());
  EXPECT_TRUE(capture->GetDsoSettings().connected);

  // The same instrument again without a changed override: nothing happens.
  const int announced = info->count();
  capture->on_ConnectDSO();
  EXPECT_EQ(info->count(), announced);
  // Brand 0 accepted releases it.
  page.answer.brand = 0;
  capture->on_ConnectDSO();
  EXPECT_FALSE(capture->IsDsoStacked());
  EXPECT_FALSE(capture->DsoSession().IsOpen());
  EXPECT_EQ(capture->SegmentRecordCapacity(), 0);
  EXPECT_EQ(info->last().at(0).toString(), QString());
}

TEST_F(DsoCaptureTest, GenericConnectFailureShowsTheErrorAndLeavesNoOscilloscope) {
  page.answer.brand = 8;
  page.answer.interface = 1;
  const int32_t nowhere[4] = {127, 0, 0, 10};
  std::copy(nowhere, nowhere + 4, page.answer.address);
  capture->on_ConnectDSO();
  EXPECT_FALSE(capture->IsDsoStacked());
  ASSERT_EQ(page.warnings.size(), 1);
  EXPECT_TRUE(page.warnings[0].startsWith("Stack DSO: "));
  EXPECT_EQ(capture->GetDsoChannelCount(), 0);
  EXPECT_EQ(info->last().at(0).toString(), QString());
}

TEST_F(DsoCaptureTest, ARouteSwitchReleasesAndAsksAgain) {
  Tektronix(2);
  page.switchRouteTimes = 1;
  capture->on_ConnectDSO();
  EXPECT_EQ(page.dialogs, 2);
  EXPECT_GE(released->count(), 1);
  EXPECT_TRUE(capture->IsDsoStacked());
}

TEST_F(DsoCaptureTest, ACaptureArmsTheOscilloscopeFirstAndReadsItsWaveformsAfter) {
  Tektronix(2);
  capture->on_ConnectDSO();
  ASSERT_TRUE(capture->IsDsoStacked());
  QSignalSpy progress(capture.get(), &XRN_LaCapture::UpdateCaptureProgress);
  RunDeviceMemoryCapture();
  int n = 0;
  auto& records = capture->GetSegmentRecords(&n);
  ASSERT_EQ(n, 2);
  for (int channel = 0; channel < 2; ++channel) {
    EXPECT_EQ(records[size_t(channel)].length, 400) << channel;
    EXPECT_EQ(records[size_t(channel)].samples.size(), 400) << channel;
  }
  EXPECT_EQ(capture->GetDsoPairCount(), 1);
  // "Wait For DSO Capture.." was shown while the oscilloscope finished.
  bool waited = false;
  for (const auto& call : progress) waited |= call.at(1).toInt() == 3;
  EXPECT_TRUE(waited);
}

// An oscilloscope that cannot be armed: the capture runs without it and its
// information is cleared.
TEST_F(DsoCaptureTest, AFailedArmCapturesWithoutTheOscilloscope) {
  SimScope& scope = Tektronix(2);
  capture->on_ConnectDSO();
  ASSERT_TRUE(capture->IsDsoStacked());
  scope.Stop();  // the instrument is gone before the arm
  RunDeviceMemoryCapture();
  EXPECT_FALSE(capture->IsDsoStacked());
  EXPECT_EQ(info->last().at(0).toString(), QString());
  EXPECT_EQ(info->last().at(1).toInt(), 0);
}

TEST_F(DsoCaptureTest, SegmentTableAllocationAndRelease) {
  EXPECT_NE(capture->AllocSegmentRecords(3, false), nullptr);
  EXPECT_EQ(capture->SegmentRecordCapacity(), 3);
  EXPECT_EQ(released->count(), 0);
  EXPECT_EQ(capture->AllocSegmentRecords(0, true), nullptr);
  EXPECT_EQ(released->count(), 1);
  EXPECT_EQ(capture->SegmentRecordCapacity(), 0);
  EXPECT_EQ(capture->AllocSegmentRecords(-2, false), nullptr);
}

TEST_F(DsoCaptureTest, ReleaseDropsEveryOscilloscopeObjectAndItsData) {
  Tektronix(2);
  capture->on_ConnectDSO();
  ASSERT_TRUE(capture->IsDsoStacked());
  capture->ReleaseDso();
  EXPECT_FALSE(capture->DsoSession().IsOpen());
  EXPECT_EQ(CurrentStackDso(), nullptr);
  EXPECT_EQ(capture->SegmentRecordCapacity(), 0);
  EXPECT_EQ(capture->GetDsoPairCount(), 0);
  EXPECT_TRUE(capture->GetDsoInfoText().isEmpty());
  EXPECT_EQ(released->count(), 1);
  EXPECT_EQ(info->last().at(0).toString(), QString());
}

TEST_F(DsoCaptureTest, ConnectionTestKeepsOneDriverAndAFailedOneLeavesNone) {
  Route(false);
  SimScopeOptions options;
  options.channels = 4;
  SimScope& scope = OwnBrand(options);
  capture->on_ConnectDSO_VISA();  // no driver yet: nothing stacked
  EXPECT_FALSE(capture->IsDsoStacked());
  ASSERT_TRUE(capture->TestConnection_VISA2());
  StackDso* first = CurrentStackDso();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(info->last().at(1).toInt(), 4);
  EXPECT_EQ(capture->GetDsoChannelCount(), 4);
  // The remote connect takes the tested driver over as brand 1.
  capture->SetDsoStatusPollLimitMs(300);
  capture->on_ConnectDSO_VISA();
  EXPECT_TRUE(capture->IsDsoStacked());
  ASSERT_TRUE(capture->TestConnection_VISA2());
  EXPECT_EQ(CurrentStackDso(), first);

  QSignalSpy visa(capture.get(), &XRN_LaCapture::sig_UpdateDsoInfoVISA);
  scope.Stop();
  ::setenv("ZQ_VISA_ADDRESS", "127.0.0.1:1", 1);
  EXPECT_FALSE(capture->TestConnection_VISA2());
  EXPECT_EQ(CurrentStackDso(), nullptr);
  ASSERT_EQ(visa.count(), 1);
  EXPECT_EQ(visa.last().at(0).toString(), QString());
  EXPECT_EQ(visa.last().at(1).toInt(), 0);
  EXPECT_EQ(capture->GetDsoChannelCount(), 0);
  // The driver tells which of the two it missed.
  ASSERT_EQ(page.warnings.size(), 1);
  EXPECT_TRUE(page.warnings[0] == "Stack: Can't find the DSO!!" ||
              page.warnings[0] == "Stack: Can't find the VISA!!")
      << page.warnings[0].toStdString();
}

TEST_F(DsoCaptureTest, RemoteExportSendsTheFormatAndTheBareName) {
  Route(false);
  SimScope& scope = OwnBrand();
  ASSERT_TRUE(capture->TestConnection_VISA2());
  capture->SetDsoStatusPollLimitMs(300);
  capture->on_ConnectDSO_VISA();
  EXPECT_EQ(capture->on_ExportDSO_VISA({"png", "shot.bmp"}), 1);
  EXPECT_EQ(Count(scope, "EXPORT PNG shot.png"), 1);
  EXPECT_EQ(capture->on_DisConnectDSO_VISA(), 1);
  EXPECT_FALSE(capture->IsDsoStacked());
}

// An instrument whose status never reaches the state asked for: the remote
// commands give up after their time limit instead of hanging.
TEST_F(DsoCaptureTest, StatusPollsOfTheRemoteCommandsEnd) {
  Route(false);
  SimScopeOptions options;
  options.fixedReplies["*STB?"] = "1";
  SimScope& scope = OwnBrand(options);
  ASSERT_TRUE(capture->TestConnection_VISA2());
  capture->SetDsoStatusPollLimitMs(300);
  capture->on_ConnectDSO_VISA();
  EXPECT_GE(Count(scope, "*STB?"), 2);
  const int before = Count(scope, "*STB?");
  EXPECT_EQ(capture->on_ExportDSO_VISA({"bmp", "a.b.c"}), 1);
  EXPECT_EQ(Count(scope, "EXPORT BMP a.bmp"), 1);
  EXPECT_GT(Count(scope, "*STB?"), before);
}

}  // namespace
