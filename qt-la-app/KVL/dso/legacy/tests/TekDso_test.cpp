#include "dso/legacy/TekDso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "SimScopeWaveform.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class TekDsoTest : public DsoTestBench {
 protected:
  // Commands without an answer reach the simulator a moment after the
  // driver returns: wait until the line is there (or a generous deadline).
  static bool arrives(SimScope& scope, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      const auto lines = scope.Instrument().CommandLog();
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }
  // A Tektronix instrument on the LAN, connected.
  SimScope& lan(TekDso& driver, const std::string& identity, int channels, SimScopeOptions options = {}) {
    options.brand = 8;
    options.identity = identity;
    options.channels = channels;
    SimScope& scope = StartScope(options);
    WriteAliases({"TCPIP::10.0.0.5::inst0::INSTR = " + Endpoint(scope)});
    EXPECT_TRUE(driver.ConnectIp(0x0500000Au, 1));
    return scope;
  }

  static std::vector<std::string> log(SimScope& scope) { return scope.Instrument().CommandLog(); }
  static int count(SimScope& scope, const std::string& command) {
    const auto lines = log(scope);
    return static_cast<int>(std::count(lines.begin(), lines.end(), command));
  }
  static bool sent(SimScope& scope, const std::string& prefix) {
    for (const std::string& line : log(scope))
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The instrument's record of a channel as the driver keeps it: its
  // signed codes shifted to 128 at the centre.
  static std::vector<uint8_t> expected(int channel, int points) {
    std::vector<uint8_t> wave = simscope::Waveform(channel, points);
    return wave;
  }
  static DsoArmSettings arm() {
    DsoArmSettings settings;
    std::memset(&settings, 0, sizeof(settings));
    return settings;
  }
};

TEST_F(TekDsoTest, Mso58ArmsOnChannelEightTwiceAndNamesItsTriggerInput) {
  TekDso driver;
  SimScope& scope = lan(driver, "TEKTRONIX,MSO58,C1,CF:91.1CT FV:1.0", 8);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "MSO58,TrigIn @ CH8");
  EXPECT_EQ(driver.GetChannelCount(), 8);
  DsoArmSettings settings = arm();
  ASSERT_TRUE(driver.SetTrigForStack(&settings));
  ASSERT_TRUE(arrives(scope, "TRIGGER:STATE?"));
  EXPECT_EQ(settings.keepTimeBase, 1);
  EXPECT_EQ(count(scope, "TRIGGER:A:EDGE:SOURCE CH8;SLOPE RISE;COUPLING DC"), 2);
  EXPECT_EQ(count(scope, "TRIGGER:A:LEVEL:CH8 1.4;MODE NORMAL"), 1);
  EXPECT_EQ(count(scope, "TRIGGER:A:LEVEL TTL;MODE NORMAL"), 2);
  EXPECT_EQ(count(scope, "ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN"), 2);
  // The simulator says "ARMED" at the first question after the start.
  EXPECT_EQ(count(scope, "TRIGGER:STATE?"), 1);
  EXPECT_EQ(driver.GetTriggerState(), 4);
  EXPECT_TRUE(driver.IsAcquisitionDone());
}

TEST_F(TekDsoTest, OnlyTheSecondGenerationTakesTheAuxiliaryLevelAndNotTheTtlLevel) {
  TekDso driver;
  SimScope& scope = lan(driver, "TEKTRONIX,MSO44,C1,1", 4);
  DsoArmSettings settings = arm();
  ASSERT_TRUE(driver.SetTrigForStack(&settings));
  EXPECT_FALSE(sent(scope, "TRIGGER:A:LEVEL TTL"));
  EXPECT_EQ(count(scope, "TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC"), 2);
  EXPECT_EQ(count(scope, "TRIGger:AUXLevel TTL;MODE NORMAL"), 2);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "MSO44");
}

TEST_F(TekDsoTest, ArmingGivesUpWaitingForArmedAfterTwentyQuestions) {
  SimScopeOptions options;
  options.fixedReplies["TRIGGER:STATE?"] = "READY";
  TekDso driver;
  SimScope& scope = lan(driver, "TEKTRONIX,MSO3054,C1,1", 4, options);
  DsoArmSettings settings = arm();
  EXPECT_TRUE(driver.SetTrigForStack(&settings));
  EXPECT_EQ(count(scope, "TRIGGER:STATE?"), 20);
  EXPECT_TRUE(sent(scope, "TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC"));
}

TEST_F(TekDsoTest, NothingDisplayedLeavesAnEmptyMaskAndNeutralRecords) {
  SimScopeOptions options;
  options.channelsOn = 0;
  TekDso driver;
  SimScope& scope = lan(driver, "TEKTRONIX,MSO3054,C1,1", 4, options);
  // A first read with channels shown leaves data and scales behind.
  SimScopeOptions shown = scope.Instrument().Options();
  shown.channelsOn = 0xF;
  scope.Instrument().SetOptions(shown);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetChannelMask(-1), 0xFu);
  EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 4000.0);
  shown.channelsOn = 0;
  scope.Instrument().SetOptions(shown);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetChannelMask(-1), 0u);
  for (int ch = 0; ch < 4; ++ch) {
    SCOPED_TRACE(ch);
    const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(ch));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(std::all_of(data, data + driver.GetRecordLength(true), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(driver.GetChannelOffset(ch), 0.0);
    EXPECT_EQ(driver.GetChannelGain(ch), 1000000.0);
  }
}

TEST_F(TekDsoTest, ABlockIsReadWholeInPiecesAndOversizedBlocksStayInTheirSlice) {
  struct Case {
    int oversize;
    const char* trace;
  };
  const Case cases[] = {{1, "#42500 and 2500 bytes"}, {3, "a block three times the record"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    SimScopeOptions options;
    options.recordLength = 2500;
    options.channelsOn = 0x3;
    options.oversizeFactor = c.oversize;
    TekDso driver;
    SimScope& scope = lan(driver, "TEKTRONIX,DPO3054,C1,1", 4, options);
    ASSERT_TRUE(driver.ReadWaveforms());
    ASSERT_EQ(driver.GetRecordLength(true), 2500);
    EXPECT_EQ(driver.GetChannelMask(-1), 0x3u);
    for (int ch = 0; ch < 2; ++ch) {
      // The instrument sends signed codes; the driver keeps them with 128
      // at the centre, which is the offset-binary waveform again.
      const std::vector<uint8_t> wave = simscope::Waveform(ch, 2500 * c.oversize);
      const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(ch));
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(std::equal(data, data + 2500, wave.begin())) << "channel " << ch;
      EXPECT_DOUBLE_EQ(driver.GetChannelGain(ch), 4000.0);
    }
    // The rest of a long block does not answer the next question.
    EXPECT_EQ(driver.GetTriggerState(), 0);
    EXPECT_TRUE(driver.CheckConnection());
    (void)scope;
  }
}

TEST_F(TekDsoTest, ASerialTds2024BReadsOneSampleMoreAndKeepsItsPosition) {
  SimScopeOptions options;
  options.brand = 8;
  options.identity = "TEKTRONIX,TDS 2024B,C1,CF:91.1CT FV:v22.11";
  options.channels = 4;
  options.channelsOn = 0x1;
  options.recordLength = 2500;
  SimScope& scope = StartScope(options, true);
  // Only the configured serial resource is asked; no USB instrument at all.
  WriteAliases({"ASRL3::INSTR = " + Pty(scope) + " 38400"});
  TekDso driver;
  ASSERT_TRUE(driver.Connect(QString(), 0));
  EXPECT_TRUE(driver.SerialConnection());
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "TDS2024B");
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 2501);
  EXPECT_FALSE(sent(scope, "CH1:OFFSet?"));
  const std::vector<uint8_t> wave = simscope::Waveform(0, 2500);
  const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(0));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(std::equal(data, data + 2500, wave.begin()));
  const size_t before = log(scope).size();
  double percent = 20;
  EXPECT_TRUE(driver.SetTriggerPosition(&percent));
  EXPECT_EQ(log(scope).size(), before);
  EXPECT_TRUE(driver.CheckConnection());
}

TEST_F(TekDsoTest, WithoutAConfiguredSerialResourceTheConnectFailsWithoutOpeningAny) {
  WriteAliases({});
  TekDso driver;
  EXPECT_FALSE(driver.Connect(QString(), 0));
  EXPECT_EQ(driver.GetLastError(), 1);
  EXPECT_FALSE(driver.SerialConnection());
}

TEST_F(TekDsoTest, ChannelsOutsideTheModelAreRefusedWithoutACommand) {
  TekDso driver;
  SimScope& scope = lan(driver, "TEKTRONIX,MSO3052,C1,1", 2);
  const size_t before = log(scope).size();
  EXPECT_FALSE(driver.SetCoupling(2, true));
  EXPECT_FALSE(driver.SetBandwidthLimit(-1, true));
  EXPECT_EQ(driver.GetProbeAttenuation(5), 1.0);
  char label[64] = {};
  EXPECT_FALSE(driver.GetChannelLabel(2, label));
  EXPECT_EQ(log(scope).size(), before);
  ASSERT_TRUE(driver.SetCoupling(1, true));
  EXPECT_TRUE(arrives(scope, "CH2:COUP AC"));
  ASSERT_TRUE(driver.GetChannelLabel(0, label));
  EXPECT_STREQ(label, "\"CH1\"\n");
}

}  // namespace
