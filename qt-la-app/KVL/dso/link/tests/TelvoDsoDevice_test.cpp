#include "dso/link/TelvoDsoDevice.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>

#include "dso/link/CreateDsoDevice.h"
#include "dso/link/DsoStackSession.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

using DsoStackV2::ITelvoScpiPort;
using DsoStackV2::TelvoDsoDevice;

class TelvoDsoDeviceTest : public DsoTestBench {
 protected:
  SimScope& instrument(SimScopeOptions options) {
    options.brand = 1;
    if (options.identity.empty()) options.identity = "TELVO-DK-3100A,TVS1,V2";
    if (options.channels == 2) options.channels = 4;
    SimScope& scope = StartScope(options);
    ::setenv("ZQ_VISA_ADDRESS", QString("127.0.0.1:%1").arg(scope.Port()).toLatin1().constData(), 1);
    return scope;
  }

  static DsoOpenSettings open(bool allowSecond = true) {
    DsoOpenSettings settings;
    settings.brand = 1;
    settings.connection.kind = 6;
    settings.allowSecondLibrary = allowSecond;
    return settings;
  }

  static bool logged(SimScope& scope, const std::string& command) {
    const auto log = scope.Instrument().CommandLog();
    return std::find(log.begin(), log.end(), command) != log.end();
  }
  static bool loggedPrefix(SimScope& scope, const std::string& prefix) {
    for (const std::string& line : scope.Instrument().CommandLog())
      if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
};

TEST_F(TelvoDsoDeviceTest, OnlyATriggerPositionArmsThroughTheDriver) {
  SimScope& scope = instrument(SimScopeOptions());
  TelvoDsoDevice device;
  ASSERT_TRUE(device.Open(open()));
  EXPECT_EQ(device.ModelName(), "DK-3100A");
  DsoCaptureSetup setup;
  setup.triggerPosition = 30;
  ASSERT_TRUE(device.SetupCapture(setup));
  EXPECT_EQ(device.State(), 2);
  DsoSetupReport report;
  EXPECT_FALSE(device.GetSetupReport(report));
  EXPECT_TRUE(device.HasSetupReport());
  EXPECT_FALSE(loggedPrefix(scope, "TRIGGER:A:MODE SINGLE"));
  EXPECT_FALSE(loggedPrefix(scope, "Horizontal:"));
}

TEST_F(TelvoDsoDeviceTest, SetupFailuresGiveTheirCodeAndText) {
  struct Case {
    const char* name;
    bool roll;
    uint32_t mask;
    const char* refused;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"roll", true, 0x1, "", TelvoDsoDevice::kRollMode, "The Telvo DSO is in roll / log mode"},
      {"mask", false, 0x10, "", TelvoDsoDevice::kSettingsFailed,
       "Invalid DSO channel mask 0x10 for 4 channel(s)"},
      {"refused", false, 0x1, "Horizontal:RecordLength ", TelvoDsoDevice::kSettingsFailed,
       "Telvo DSO rejected the command: Horizontal:RecordLength 5000"},
      {"arming", false, 0x1, "TRIGGER:A:MODE SINGLE", TelvoDsoDevice::kCycleFailed,
       "Failed to arm the Telvo DSO (TRIGGER:A:MODE SINGLE)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimScopeOptions options;
    options.rollMode = c.roll;
    if (*c.refused) options.refusedPrefixes = {c.refused};
    instrument(options);
    TelvoDsoDevice device;
    ASSERT_TRUE(device.Open(open()));
    DsoCaptureSetup setup;
    setup.channelMask = c.mask;
    setup.recordLength = 5000;
    EXPECT_FALSE(device.SetupCapture(setup));
    EXPECT_EQ(device.LastError(), c.code);
    EXPECT_EQ(device.State(), 5);
    EXPECT_TRUE(device.ErrorText().startsWith(c.text)) << qPrintable(device.ErrorText());
  }
}

TEST_F(TelvoDsoDeviceTest, TheScaleSentIsReadBackWithinATenthOfAPercent) {
  struct Case {
    const char* reply;
    bool mismatch;
  };
  for (const Case c : {Case{"800 ns", false}, Case{"0.8 us", false}, Case{"800000ps", false},
                       Case{"801 ns", true}, Case{"garbage", false}}) {
    SCOPED_TRACE(c.reply);
    SimScopeOptions options;
    options.fixedReplies["HORIZONTAL:SCALE?"] = c.reply;
    SimScope& scope = instrument(options);
    TelvoDsoDevice device;
    ASSERT_TRUE(device.Open(open()));
    DsoCaptureSetup setup;
    setup.sampleRate = 1250000000;
    setup.recordLength = 10000;
    ASSERT_TRUE(device.SetupCapture(setup)) << qPrintable(device.ErrorText());
    EXPECT_TRUE(logged(scope, "Horizontal:Scale 800000"));
    EXPECT_TRUE(logged(scope, "Horizontal:TRIGGER:POSITION 50.00%"));
    DsoSetupReport report;
    ASSERT_TRUE(device.GetSetupReport(report));
    EXPECT_EQ((report.mismatchFlags & 0x02) != 0, c.mismatch);
    EXPECT_EQ(report.recordLength, 10000);
    EXPECT_EQ(report.triggerPosition, 50.0);
    if (c.mismatch) {
      EXPECT_TRUE(report.messages.contains("Horizontal:Scale? set 800000 ps, DSO reports \"801 ns\""));
    }
    if (QByteArray(c.reply) == "garbage") {
      EXPECT_TRUE(report.readFailureFlags & 0x02);
    } else {
      EXPECT_EQ(report.readFailureFlags, 0u) << qPrintable(report.messages.join("\n"));
    }
  }
}

TEST_F(TelvoDsoDeviceTest, APositionWithinHalfAHundredthOfADivisionMatches) {
  struct Case {
    const char* reply;
    bool mismatch;
  };
  for (const Case c : {Case{"0.50", false}, Case{"0.504", false}, Case{"0.496", false}, Case{"0.506", true},
                       Case{"0.494", true}}) {
    SCOPED_TRACE(c.reply);
    SimScopeOptions options;
    options.fixedReplies["CH2:POSITION?"] = c.reply;
    SimScope& scope = instrument(options);
    TelvoDsoDevice device;
    ASSERT_TRUE(device.Open(open()));
    DsoCaptureSetup setup;
    setup.voltsPerDivision[1] = 200;
    setup.offset[1] = -100;
    ASSERT_TRUE(device.SetupCapture(setup)) << qPrintable(device.ErrorText());
    EXPECT_TRUE(logged(scope, "CH2:VOLTS 200mV"));
    EXPECT_TRUE(logged(scope, "CH2:OFFSET 0"));
    EXPECT_TRUE(logged(scope, "CH2:POSition 0.50"));
    DsoSetupReport report;
    ASSERT_TRUE(device.GetSetupReport(report));
    EXPECT_EQ((report.mismatchFlags & 0x10) != 0, c.mismatch);
    EXPECT_EQ(report.channelMismatchBits, c.mismatch ? 0x2u : 0u);
    EXPECT_TRUE(report.positionValid[1]);
    EXPECT_EQ(report.voltsPerDivision[1], 200000);
    EXPECT_EQ(report.mismatchFlags & 0x08, 0u);
  }
}

TEST_F(TelvoDsoDeviceTest, TheCycleArmsFollowsTheStatusByteAndReadsTheRecord) {
  SimScopeOptions options;
  options.recordLength = 2000;
  options.pollsBeforeTrigger = 1;
  SimScope& scope = instrument(options);
  std::unique_ptr<IDsoDevice> device(CreateDsoDevice(1));
  ASSERT_TRUE(device->Open(open()));
  DsoCaptureSetup setup;
  setup.recordLength = 2000;
  setup.channelMask = 0x3;
  setup.triggerPosition = 25;
  ASSERT_TRUE(device->SetupCapture(setup)) << qPrintable(device->ErrorText());
  EXPECT_TRUE(logged(scope, "CH1:ON ON"));
  EXPECT_TRUE(logged(scope, "CH3:ON OFF"));
  EXPECT_TRUE(logged(scope, "TRIGGER:A:MODE SINGLE"));
  DsoSetupReport report;
  ASSERT_TRUE(device->GetSetupReport(report));
  EXPECT_EQ(report.channelsOn, 0x3);
  EXPECT_EQ(report.mismatchFlags, 0u) << qPrintable(report.messages.join("\n"));
  EXPECT_EQ(device->PollState(), 2);
  int state = 0;
  for (int i = 0; i < 5 && state != 4; ++i) state = device->PollState();
  ASSERT_EQ(state, 4);
  DsoWaveformSet set;
  ASSERT_TRUE(device->ReadWaveforms(set));
  EXPECT_EQ(set.recordBytes, 4000);
  EXPECT_EQ(set.channelCount, 4);
  EXPECT_EQ(set.sampleInterval, 2000);
  // The x offset of 0 puts the trigger in the middle of the record.
  EXPECT_EQ(set.triggerIndex, 1000);
  const auto* samples = reinterpret_cast<const int16_t*>(set.samples[1]);
  EXPECT_EQ(*std::max_element(samples, samples + 2000), 2000);
  EXPECT_TRUE(device->Stop());
}

TEST_F(TelvoDsoDeviceTest, ConnectionsForTheFirstLibraryOnlyAcceptTwoModels) {
  SimScopeOptions other;
  other.identity = "TELVO-DK-3100C,S,1";
  instrument(other);
  TelvoDsoDevice refused;
  EXPECT_FALSE(refused.Open(open(false)));
  EXPECT_EQ(refused.LastError(), TelvoDsoDevice::kUnsupportedModel);
  EXPECT_TRUE(refused.ErrorText().contains("DK-3100C"));
  EXPECT_TRUE(refused.ErrorText().contains("0x3103"));
  EXPECT_FALSE(refused.IsOpen());
  TelvoDsoDevice anyModel;
  EXPECT_TRUE(anyModel.Open(open(true)));
  anyModel.Close();

  SimScopeOptions notReady;
  notReady.notReadyAnswers = 1000000;
  instrument(notReady);
  TelvoDsoDevice waiting;
  EXPECT_FALSE(waiting.Open(open(false)));
  EXPECT_EQ(waiting.LastError(), TelvoDsoDevice::kLibraryNotReady);
  EXPECT_EQ(waiting.ErrorText(), "ZqVISA client DLL not ready (ZQVI_DLL_NOT_READY 9999 after 3 s)");

  SimScopeOptions old;
  old.libraryState = 7;
  instrument(old);
  TelvoDsoDevice mismatch;
  EXPECT_FALSE(mismatch.Open(open(false)));
  EXPECT_EQ(mismatch.LastError(), 3);
  EXPECT_EQ(mismatch.ErrorText(),
            "Telvo DSO software / ZqVISA version mismatch (too old) (ZqDso error code 3)");
}

// A port with scripted status bytes and trigger mode and a clock that moves
// only when the cycle sleeps.
class ScriptedPort : public ITelvoScpiPort {
 public:
  std::map<QString, QByteArray> replies;
  QStringList sent;
  int64_t now = 0;
  bool Send(const QString& command) override {
    sent << command;
    return true;
  }
  bool Query(const QString& command, QByteArray& reply) override {
    sent << command;
    reply = replies.count(command) ? replies[command] : QByteArray();
    return !reply.isEmpty();
  }
  void Sleep(int ms) override { now += ms; }
  int64_t ElapsedMs() override { return now; }
};

TEST_F(TelvoDsoDeviceTest, AFreeRunningInstrumentInAnotherModeEndsAWaitOrTimesOutWithForce) {
  TelvoDsoDevice device;
  ScriptedPort port;
  port.replies["*STB?"] = "5";
  port.replies["TRIGGER:A:MODE?"] = "2";
  EXPECT_TRUE(device.WaitForStop(port, -1, 100, false));
  EXPECT_FALSE(port.sent.contains("RUNSTOP"));
  EXPECT_EQ(port.now, 0);

  EXPECT_FALSE(device.WaitForStop(port, -1, 100, true));
  EXPECT_FALSE(port.sent.contains("RUNSTOP"));
  EXPECT_EQ(device.CycleText(), "Timed out (100 ms) waiting for the Telvo DSO to stop (last *STB? = 5)");

  // In normal mode it is stopped with one RUNSTOP.
  port.sent.clear();
  port.replies["TRIGGER:A:MODE?"] = "1";
  EXPECT_FALSE(device.WaitForStop(port, -1, 100, false));
  EXPECT_EQ(port.sent.count("RUNSTOP"), 1);
  EXPECT_TRUE(device.RunstopSent());

  port.replies["*STB?"] = "junk";
  EXPECT_FALSE(device.WaitForStop(port, -1, 100, false));
  EXPECT_EQ(device.CycleText(), "Telvo DSO status query *STB? failed (reply \"junk\")");
  EXPECT_TRUE(device.WaitForStop(port, 0x84, 100, true));
}

}  // namespace

namespace {

TEST_F(TelvoDsoDeviceTest, TheGenericRouteArmsPollsAndReadsTheMakersOwnOscilloscope) {
  SimScopeOptions options;
  options.recordLength = 1000;
  options.channelsOn = 0xF;
  options.pollsBeforeTrigger = 2;
  SimScope& scope = instrument(options);
  DsoStackSession session;
  ASSERT_TRUE(session.Open(open())) << qPrintable(session.ErrorText());
  EXPECT_EQ(session.ModelName(), "DK-3100A");
  EXPECT_EQ(session.ChannelCount(), 4);
  // With oscilloscope settings the device's own cycle arms the instrument.
  DsoCaptureSetup setup;
  setup.triggerPosition = 50;
  setup.recordLength = 1000;
  ASSERT_TRUE(session.Arm(setup)) << qPrintable(session.ErrorText());
  int state = 0;
  for (int i = 0; i < 10 && state != DsoStateTriggered; ++i) state = session.PollTrigger(false);
  ASSERT_EQ(state, DsoStateTriggered);
  std::vector<DsoChannelWaveform> table(4);
  ASSERT_TRUE(session.ReadWaveform(table.data(), 4)) << qPrintable(session.ErrorText());
  EXPECT_EQ(table[0].brand, 1);
  EXPECT_EQ(table[3].samples.size(), 2000);
  EXPECT_EQ(table[0].triggerIndex, 500);
  const auto* samples = reinterpret_cast<const int16_t*>(table[3].samples.constData());
  EXPECT_EQ(*std::max_element(samples, samples + 1000), 4000);
  EXPECT_TRUE(logged(scope, "WAVEFORM?"));
  session.Close();
}

}  // namespace
