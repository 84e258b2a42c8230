#include <gtest/gtest.h>

#include <algorithm>

#include "SimScopeWaveform.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/tests/DsoTestBench.h"
#include "dso/link/tests/TestScpiDevice.h"

namespace {

class ScpiDsoDeviceTest : public DsoTestBench {
 protected:
  // Opens a Tektronix-coded device on a simulator through a USB alias.
  bool open(TestScpiDevice& device, SimScope& scope) {
    WriteAliases({"USB0::0x0699::0x0522::C012345::INSTR = " + Endpoint(scope)});
    DsoOpenSettings settings;
    settings.brand = device.Brand();
    settings.connection.kind = 1;
    return device.Open(settings);
  }

  static int countOf(const std::vector<std::string>& log, const std::string& command) {
    return static_cast<int>(std::count(log.begin(), log.end(), command));
  }
};

TEST_F(ScpiDsoDeviceTest, OpensIdentifiesAndProbesChannels) {
  SimScopeOptions options;
  options.channels = 2;
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope)) << device.ErrorText().toStdString();
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.ModelName(), "MSO54");
  EXPECT_EQ(device.ChannelCount(), 2);
  EXPECT_EQ(device.ProbedChannelCount(), 2);
  EXPECT_EQ(device.LastError(), 0);
  EXPECT_TRUE(device.ErrorText().isEmpty());
  // CH3 answered with a number but queued an error.
  EXPECT_TRUE(LogContains("CH3 answered but queued an error - treated as absent: -113,\"Undefined header\""));
  EXPECT_TRUE(LogContains("2 analog channel(s) detected"));
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.State(), DsoStateIdle);
}

TEST_F(ScpiDsoDeviceTest, IdentityWithoutACommaIsTheModel) {
  SimScopeOptions options;
  options.identity = "SIMSCOPE TEKTRONIX 1000";
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  EXPECT_EQ(device.ModelName(), "SIMSCOPE TEKTRONIX 1000");
}

TEST_F(ScpiDsoDeviceTest, RefusedInstrumentAndUnknownBrand) {
  SimScopeOptions options;
  options.wrongIdentity = true;
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  EXPECT_FALSE(open(device, scope));
  EXPECT_EQ(device.LastError(), 1);
  EXPECT_EQ(device.State(), DsoStateError);
  EXPECT_EQ(device.ErrorText(), "Found 1 instrument(s), none matched this brand");

  TestScpiDevice unknown(42, "TEKTRONIX");
  EXPECT_FALSE(open(unknown, scope));
  EXPECT_EQ(unknown.LastError(), 1);
  EXPECT_EQ(unknown.ErrorText(), "DSO error 1");

  SimScopeOptions none;
  none.channels = 0;
  none.answerBeyondChannels = false;
  SimScope& empty = StartScope(none);
  TestScpiDevice noChannels(8, "TEKTRONIX");
  EXPECT_FALSE(open(noChannels, empty));
  EXPECT_EQ(noChannels.LastError(), 1);
  EXPECT_FALSE(noChannels.Transport()->IsOpen());
}

TEST_F(ScpiDsoDeviceTest, ReadsDefiniteLengthBlocks) {
  SimScopeOptions options;
  options.recordLength = 5000;
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  ASSERT_TRUE(device.SendCommand("DATA:SOURCE CH2"));
  ASSERT_TRUE(device.SendCommand("CURVE?"));
  uint8_t* buffer = device.ChannelBuffer(1, 5000);
  int64_t declared = 0;
  ASSERT_EQ(device.ReadBlock(buffer, 5000, declared, 16), 5000);
  EXPECT_EQ(declared, 5000);
  const std::vector<uint8_t> expected = simscope::Waveform(1, 5000);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer));
  // The terminator went with the block: the next query is clean.
  QString identity;
  ASSERT_TRUE(device.QueryText("*IDN?", identity));
  EXPECT_TRUE(identity.startsWith("TEKTRONIX"));
}

TEST_F(ScpiDsoDeviceTest, OversizeBlockFillsTheBufferAndDrainsTheRest) {
  SimScopeOptions options;
  options.recordLength = 1000;
  options.oversizeFactor = 3;
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  ASSERT_TRUE(device.SendCommand("CURVE?"));
  uint8_t* buffer = device.ChannelBuffer(0, 1000);
  int64_t declared = 0;
  EXPECT_EQ(device.ReadBlock(buffer, 1000, declared, 16), 1000);
  EXPECT_EQ(declared, 3000);
  double points = 0;
  ASSERT_TRUE(device.QueryNumber("HORIZONTAL:RECORDLENGTH?", points));
  EXPECT_EQ(points, 1000);
}

TEST_F(ScpiDsoDeviceTest, RefusesBadBlockHeaders) {
  struct Case {
    const char* knob;
    int maxPreamble;
    const char* reason;
  };
  for (const Case& c : {Case{"indefinite", 16, "the digit after '#' is not 1..9"},
                        Case{"preamble", 3, "no '#' in the first bytes of the reply"}}) {
    SimScopeOptions options;
    options.indefiniteBlocks = std::string(c.knob) == "indefinite";
    SimScope& scope = StartScope(options);
    TestScpiDevice device(8, "TEKTRONIX");
    ASSERT_TRUE(open(device, scope));
    ASSERT_TRUE(device.SendCommand(options.indefiniteBlocks ? "CURVE?" : "*IDN?"));
    uint8_t buffer[64];
    int64_t declared = 7;
    QByteArray preamble;
    EXPECT_EQ(device.ReadBlock(buffer, sizeof(buffer), declared, c.maxPreamble, &preamble), -1) << c.knob;
    EXPECT_EQ(declared, 0);
    EXPECT_TRUE(LogContains(QString("block read failed (%1)").arg(c.reason))) << c.knob;
    EXPECT_TRUE(LogContains("viClear (resync)"));
    if (!options.indefiniteBlocks) {
      EXPECT_EQ(preamble, "TEKT");
    }
  }
}

TEST_F(ScpiDsoDeviceTest, ShortBlockKeepsWhatCameOverTheSerialLine) {
  SimScopeOptions options;
  options.brand = 3;
  options.recordLength = 400;
  options.shortBlocks = true;
  SimScope& scope = StartScope(options, true);
  WriteComPorts({"COM1 = " + Pty(scope)});
  TestScpiDevice device(3, "GW", TestScpiDevice::Serial);
  DsoOpenSettings settings;
  settings.brand = 3;
  settings.connection.comPort = 1;
  ASSERT_TRUE(device.Open(settings)) << device.ErrorText().toStdString();
  device.Transport()->SetTimeout(100);
  ASSERT_TRUE(device.SendCommand(":ACQ1:MEM?\r\n"));
  uint8_t* buffer = device.ChannelBuffer(0, 400);
  int64_t declared = 0;
  EXPECT_EQ(device.ReadBlock(buffer, 400, declared, 16), 200);
  EXPECT_EQ(declared, 400);
  EXPECT_TRUE(LogContains("block short by 200 bytes - session cleared"));
  EXPECT_TRUE(LogContains("PurgeComm (resync)"));
}

TEST_F(ScpiDsoDeviceTest, TriggerModeIsLeftAloneOutsideAuto) {
  SimScopeOptions options;
  options.triggerMode = "NORMAL";
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  const size_t before = scope.Instrument().CommandLog().size();
  EXPECT_TRUE(device.SetTriggerModeVerified({"TRIGger:A:MODe NORMal"}, "TRIGger:A:MODe?"));
  const std::vector<std::string> log = scope.Instrument().CommandLog();
  EXPECT_EQ(log.size(), before + 1);
  EXPECT_EQ(log.back(), "TRIGger:A:MODe?");
  EXPECT_TRUE(device.AcceptedTriggerModeCommand().isEmpty());
}

TEST_F(ScpiDsoDeviceTest, TriggerModeTriesCandidatesUntilOneTakes) {
  SimScopeOptions options;
  options.triggerMode = "auto";
  options.refusedPrefixes = {":TRIGger:SWEep"};
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  const QStringList candidates = {":TRIGger:SWEep NORMal", "TRIGger:A:MODe NORMal"};
  EXPECT_TRUE(device.SetTriggerModeVerified(candidates, "TRIGger:A:MODe?"));
  EXPECT_EQ(device.AcceptedTriggerModeCommand(), "TRIGger:A:MODe NORMal");
  EXPECT_TRUE(LogContains(":TRIGger:SWEep NORMal refused: -221,\"Settings conflict\""));
  EXPECT_TRUE(LogContains("trigger mode now NORMal via TRIGger:A:MODe NORMal"));
  EXPECT_EQ(scope.Instrument().TriggerMode(), "NORMal");

  // The next capture starts with the command that worked.
  SimScopeOptions again = scope.Instrument().Options();
  again.triggerMode = "AUTO";
  scope.Instrument().SetOptions(again);
  EXPECT_TRUE(device.SetTriggerModeVerified(candidates, "TRIGger:A:MODe?"));
  EXPECT_EQ(countOf(scope.Instrument().CommandLog(), ":TRIGger:SWEep NORMal"), 1);

  // Nothing takes: a warning and false.
  again.triggerMode = "AUTO";
  again.refusedPrefixes = {":TRIGger:SWEep", "TRIGger:A:MODe NORM"};
  scope.Instrument().SetOptions(again);
  EXPECT_FALSE(device.SetTriggerModeVerified(candidates, "TRIGger:A:MODe?"));
  EXPECT_TRUE(LogContains(
      "WARNING trigger mode still AUTO after trying: :TRIGger:SWEep NORMal, TRIGger:A:MODe NORMal"));
}

TEST_F(ScpiDsoDeviceTest, StoredFlowForcesChannelsAndSampleFormat) {
  QString error;
  ASSERT_TRUE(StoreFlowChannelCount(8, 4, error));
  ASSERT_TRUE(StoreFlowSampleFormat(8, 2, error));
  SimScope& scope = StartScope(SimScopeOptions());
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  EXPECT_EQ(device.ChannelCount(), 4);
  EXPECT_EQ(device.ProbedChannelCount(), 2);
  EXPECT_TRUE(LogContains("channel count forced to 4 by the stored flow (probed 2)"));
  EXPECT_TRUE(LogContains("sample format forced to signed by the stored flow"));

  uint8_t samples[] = {0x80, 0x00, 0x7F};  // -128, 0, 127 as the instrument sends them
  device.NormalizeSamples(samples, 3, false);
  EXPECT_EQ(samples[0], 0);
  EXPECT_EQ(samples[1], 128);
  EXPECT_EQ(samples[2], 255);
  EXPECT_TRUE(LogContains("samples treated as signed (forced)"));

  TestScpiDevice wordDevice(8, "TEKTRONIX");
  wordDevice.byteSamples = false;
  ASSERT_TRUE(open(wordDevice, scope));
  EXPECT_TRUE(
      LogContains("sample format forced to signed by the stored flow, but this brand does not use 8-bit "
                  "samples - ignored"));
}

TEST_F(ScpiDsoDeviceTest, SamplesFollowTheInstrumentWhenNothingIsForced) {
  SimScope& scope = StartScope(SimScopeOptions());
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  uint8_t samples[] = {0x80, 0x00, 0x7F};
  device.NormalizeSamples(samples, 3, true);
  EXPECT_EQ(std::vector<uint8_t>(samples, samples + 3), std::vector<uint8_t>({0, 128, 255}));
  device.NormalizeSamples(samples, 3, false);
  EXPECT_EQ(std::vector<uint8_t>(samples, samples + 3), std::vector<uint8_t>({0, 128, 255}));
  EXPECT_TRUE(LogContains("samples treated as signed (from the instrument)"));
  EXPECT_EQ(device.ChannelBuffer(12, 10), nullptr);
  EXPECT_EQ(device.ChannelBuffer(0, 0), nullptr);
}

TEST_F(ScpiDsoDeviceTest, RunsTheUserFlowPhases) {
  DsoFlow flow;
  flow.brand = 8;
  flow.Phase(0) = {MakeFlowStep("Mode", "TRIGger:A:MODe NORMAL"),
                   MakeFlowStep("Check", "TRIGger:A:MODe?", true, "AUTO"),
                   MakeFlowStep("Arm", "ACQUIRE:STOPAFTER SEQUENCE"), MakeFlowStep("Off", "*RST")};
  flow.Phase(0)[3].enabled = false;
  flow.Phase(2) = {MakeFlowStep("Block", "CURVE?", true), MakeFlowStep("After", "*IDN?", true, "TEKTRONIX")};
  QString error;
  ASSERT_TRUE(flow.SaveStored(error));
  SimScopeOptions options;
  options.recordLength = 2000;
  SimScope& scope = StartScope(options);
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  device.RunUserFlow(0);
  EXPECT_EQ(DsoActivityMonitor::Instance().Stage(), "user flow: init");
  EXPECT_TRUE(LogContains("applying user init flow (4 steps) from " + FlowFilePath(8)));
  EXPECT_TRUE(LogContains("user init step 2 unexpected reply \"NORMAL\", expected any of: AUTO"));
  EXPECT_TRUE(LogContains("user Init step 3 arms the instrument (ACQUIRE:STOPAFTER SEQUENCE)"));
  EXPECT_EQ(countOf(scope.Instrument().CommandLog(), "*RST"), 0);
  device.RunUserFlow(1);  // no steps
  device.RunUserFlow(2);
  EXPECT_TRUE(LogContains("user readData step 1 answered with a 2000-byte block, discarded: CURVE?"));
  EXPECT_FALSE(LogContains("user readData step 2"));
}

TEST_F(ScpiDsoDeviceTest, InterruptStopsAUserFlowBeforeItsFirstStep) {
  DsoFlow flow;
  flow.brand = 8;
  flow.Phase(0) = {MakeFlowStep("Mode", "TRIGger:A:MODe NORMAL")};
  QString error;
  ASSERT_TRUE(flow.SaveStored(error));
  SimScope& scope = StartScope(SimScopeOptions());
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  DsoActivityMonitor::Instance().RequestInterrupt();
  device.RunUserFlow(0);
  EXPECT_TRUE(LogContains("user init flow interrupted at step 1"));
  EXPECT_EQ(countOf(scope.Instrument().CommandLog(), "TRIGger:A:MODe NORMAL"), 0);
}

TEST_F(ScpiDsoDeviceTest, BrokenStoredFlowIsNotedAndIgnored) {
  QDir().mkpath(FlowFolder());
  QFile file(FlowFilePath(8));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\"version\":3}");
  file.close();
  SimScope& scope = StartScope(SimScopeOptions());
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  device.RunUserFlow(0);
  EXPECT_TRUE(LogContains("user flow ignored: Unsupported flow file version: 3"));
}

TEST_F(ScpiDsoDeviceTest, GwFlowCommandsKeepTheirLineEnd) {
  DsoFlow flow;
  flow.brand = 3;
  flow.Phase(0) = {MakeFlowStep("Verify", " :TRIG:MOD?\r\n", true, "AUTO")};
  QString error;
  ASSERT_TRUE(flow.SaveStored(error));
  SimScopeOptions options;
  options.brand = 3;
  SimScope& scope = StartScope(options, true);
  WriteComPorts({"COM4 = " + Pty(scope)});
  TestScpiDevice device(3, "GW", TestScpiDevice::Serial);
  DsoOpenSettings settings;
  settings.brand = 3;
  settings.connection.comPort = 4;
  ASSERT_TRUE(device.Open(settings));
  device.RunUserFlow(0);
  EXPECT_EQ(countOf(scope.Instrument().CommandLog(), ":TRIG:MOD?"), 1);
  EXPECT_FALSE(LogContains("user init step 1"));
}

TEST_F(ScpiDsoDeviceTest, ErrorQueueAndQueries) {
  SimScope& scope = StartScope(SimScopeOptions());
  TestScpiDevice device(8, "TEKTRONIX");
  ASSERT_TRUE(open(device, scope));
  ASSERT_TRUE(device.SendCommand("BOGUS?"));
  ASSERT_TRUE(device.SendCommand("DATA:SOURCE CH9"));
  EXPECT_EQ(device.ReadErrorQueue(16),
            QStringList({"-113,\"Undefined header\"", "-224,\"Illegal parameter value\""}));
  EXPECT_TRUE(device.ReadErrorQueue(16).isEmpty());
  double value = 0;
  EXPECT_TRUE(device.QueryNumberEither("NOSUCH?", "CH1:SCAle?", value));
  EXPECT_DOUBLE_EQ(value, 0.1);
  int points = 0;
  EXPECT_TRUE(device.QueryInt("HORIZONTAL:RECORDLENGTH?", points));
  EXPECT_EQ(points, 1000);
  EXPECT_TRUE(device.WriteAndVerify("TRIGger:A:MODe NORMal", "TRIGger:A:MODe?", "normal"));
  EXPECT_EQ(device.ChannelOnMask("SELect:CH%d?", 2), 1u);
  EXPECT_EQ(device.CountChannelsAnswering("SELect:CH%d?"), 2);
  EXPECT_TRUE(device.ArmWith("ACQuire:STATE RUN"));
  EXPECT_EQ(device.State(), DsoStateArmed);
  device.FinishCapture();
  EXPECT_EQ(device.State(), DsoStateIdle);
}

}  // namespace
