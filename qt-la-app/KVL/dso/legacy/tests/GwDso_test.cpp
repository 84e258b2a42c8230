#include "dso/legacy/GwDso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "SimScopeWaveform.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class GwDsoTest : public DsoTestBench {
 protected:
  // A GW Instek instrument on a pseudo-terminal configured as COM<port>,
  // connected.
  SimScope& com(GwDso& driver, const std::string& model, SimScopeOptions options = {}, int port = 3) {
    options.brand = 3;
    options.identity = "GW," + model + ",P930116,V1.28";
    SimScope& scope = StartScope(options, true);
    WriteComPorts({QString("COM%1 = ").arg(port) + Pty(scope)});
    EXPECT_TRUE(driver.ConnectAny());
    return scope;
  }
  // Commands without an answer reach the simulator a moment after the
  // driver returns: wait until the line is there (or a generous deadline).
  static bool sent(SimScope& scope, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      const auto lines = scope.Instrument().CommandLog();
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }
  // A channel's record as the instrument sends it: the simulated codes
  // centred on 0; the text-header dialects read -1 as 0.
  static std::vector<int16_t> expected(int channel, int points, bool minusOneIsZero = false) {
    std::vector<int16_t> samples;
    for (uint8_t code : simscope::Waveform(channel, points)) {
      const int value = code - 128;
      samples.push_back(static_cast<int16_t>(value == -1 && minusOneIsZero ? 0 : value));
    }
    return samples;
  }
  static std::vector<int16_t> record(GwDso& driver, int ch) {
    const auto* data = static_cast<const int16_t*>(driver.GetChannelData(ch));
    if (!data) return {};
    return std::vector<int16_t>(data, data + driver.GetRecordLength(true));
  }
};

TEST_F(GwDsoTest, RecognisesTheLongestModelNameInTheIdentity) {
  struct Case {
    const char* identity;
    int row;
  };
  const Case cases[] = {{"GW,GDS-2204E,P1,V1", 20},
                        {"GW,GDS-2204,P1,V1", 5},
                        {"GW,GDS-2102E,P1", 16},
                        {"GW,GDS-1102A,P1", 7},
                        {"GW,GDS-3354,P1", 14},
                        {"GW,GDS-9999,P1", -1},
                        {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(GwDso::RecogniseModel(c.identity), c.row) << c.identity;
}

TEST_F(GwDsoTest, ConnectAsksOnlyTheConfiguredPortsAndKeepsTheRecognisedOne) {
  SimScopeOptions other;
  other.brand = 3;
  other.identity = "FLUKE,190,0,1";
  SimScope& fluke = StartScope(other, true);
  SimScopeOptions unlisted;
  unlisted.brand = 3;
  SimScope& never = StartScope(unlisted, true);
  SimScopeOptions gwOptions;
  gwOptions.brand = 3;
  gwOptions.identity = "GW,GDS-2204E,P930116,V1.28";
  SimScope& gw = StartScope(gwOptions, true);
  WriteComPorts({"COM2 = " + Pty(fluke), "COM7 = " + Pty(gw), "COM24 = " + Pty(never)});

  GwDso driver;
  ASSERT_TRUE(driver.ConnectIp(0x0500000Au, 1));
  EXPECT_EQ(driver.PortNumber(), 7);
  EXPECT_EQ(driver.ModelIndex(), 20);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "GDS-2204E");
  EXPECT_EQ(driver.GetChannelCount(), 4);
  EXPECT_EQ(driver.GetRecordLength(true), 10000000);
  int number = -1;
  EXPECT_TRUE(driver.GetModelNumber(&number));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(fluke.Instrument().CommandLog(), std::vector<std::string>({"*IDN?"}));
  EXPECT_TRUE(never.Instrument().CommandLog().empty());
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_EQ(driver.GetChannelMask(-1), 0u);

  WriteComPorts({"COM2 = " + Pty(fluke)});
  GwDso nobody;
  EXPECT_FALSE(nobody.ConnectAny());
  EXPECT_EQ(nobody.GetLastError(), 0);
  EXPECT_FALSE(nobody.GetModelName(&name));
  EXPECT_FALSE(nobody.CheckConnection());
}

TEST_F(GwDsoTest, TimeBaseIndexFollowsTheOneTwoFiveSteps) {
  struct Case {
    double seconds;
    int index;
  };
  const Case cases[] = {{1e-9, 0}, {2e-9, 1}, {5e-9, 2},  {1e-8, 3},
                        {2e-8, 4}, {1e-6, 9}, {5e-1, 26}, {1, 27}};
  for (const Case& c : cases) EXPECT_EQ(GwDso::TimeBaseIndex(c.seconds), c.index) << c.seconds;
  EXPECT_LT(GwDso::TimeBaseIndex(0), 0);
}

TEST_F(GwDsoTest, SingleShotDialectReadsTheTimeBaseRateAndItsBlocks) {
  SimScopeOptions options;
  options.recordLength = 4000;
  options.gdsMemoryKind = 1;
  options.fixedReplies[":TIM:SCAL?"] = "1.0E-08";
  options.fixedReplies[":TIM:DEL?"] = "2.0E-06";
  GwDso driver;
  SimScope& scope = com(driver, "GDS-1102A", options);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  EXPECT_TRUE(sent(scope, "*rst"));
  // Faster than 50 ns per division is set to 50 ns.
  EXPECT_TRUE(sent(scope, ":TIM:SCAL 5.000E-08"));
  EXPECT_TRUE(sent(scope, ":SING"));
  EXPECT_DOUBLE_EQ(driver.TimePerDivision(), 5e-8);

  EXPECT_FALSE(driver.ReadWaveforms());  // no channel chosen yet
  driver.SetChannelMask(0x3);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetSampleRate(), 25000000000);
  EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 1.0 / 2500000000.0);
  EXPECT_DOUBLE_EQ(driver.GetTriggerPosition(), -2e-6);
  EXPECT_EQ(driver.GetRecordLength(true), 4000);
  EXPECT_EQ(record(driver, 0), expected(0, 4000));
  EXPECT_EQ(record(driver, 1), expected(1, 4000));
  EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 0.1 * 38000);

  options = scope.Instrument().Options();
  options.fixedReplies[":TIM:SCAL?"] = "1";
  scope.Instrument().SetOptions(options);
  EXPECT_FALSE(driver.ReadWaveforms());
}

TEST_F(GwDsoTest, TwoThousandSeriesTakesOnlyBlocksOfTheRecordLength) {
  SimScopeOptions options;
  options.recordLength = 25000;
  options.gdsMemoryKind = 0;
  options.channelsOn = 0x1;
  GwDso driver;
  SimScope& scope = com(driver, "GDS-2204", options);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  // The fourth input is the trigger input.
  EXPECT_TRUE(sent(scope, ":TRIG:SOUR 3"));
  EXPECT_TRUE(sent(scope, ":CHAN4:DISP 0"));
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetChannelMask(-1), 0x1u);
  EXPECT_EQ(driver.GetRecordLength(true), 25000);
  EXPECT_EQ(record(driver, 0), expected(0, 25000));
  EXPECT_NEAR(driver.GetSamplePeriod(), 1e-9, 1e-15);
  EXPECT_NEAR(static_cast<double>(driver.GetSampleRate()), 1e10, 1e3);

  // A block of 50010 bytes for 25000 samples is drained and the channel
  // zeroed; the next question is answered as usual.
  options = scope.Instrument().Options();
  options.recordLength = 25001;
  options.fixedReplies[":ACQ:LENG?"] = "25000";
  scope.Instrument().SetOptions(options);
  EXPECT_FALSE(driver.ReadWaveforms());
  EXPECT_EQ(record(driver, 0), std::vector<int16_t>(25000, 0));
  EXPECT_TRUE(driver.CheckConnection());
}

TEST_F(GwDsoTest, TextHeaderDialectsReadWhatArrivedAndNoMore) {
  SimScopeOptions options;
  options.recordLength = 1000;
  options.gdsMemoryKind = 3;
  options.channels = 4;
  GwDso driver;
  SimScope& scope = com(driver, "GDS-2204E", options);
  driver.SetChannelMask(0x3);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 1000);
  EXPECT_EQ(record(driver, 0), expected(0, 1000, true));
  EXPECT_EQ(record(driver, 1), expected(1, 1000, true));
  EXPECT_NEAR(driver.GetTriggerPosition(), (499 - 12499) * 1e-9, 1e-12);

  // A block cut short: the samples that did not arrive read 0.
  options = scope.Instrument().Options();
  options.shortBlocks = true;
  scope.Instrument().SetOptions(options);
  driver.SetChannelMask(0x1);
  ASSERT_TRUE(driver.ReadWaveforms());
  std::vector<int16_t> half = expected(0, 1000, true);
  std::fill(half.begin() + 500, half.end(), int16_t(0));
  EXPECT_EQ(record(driver, 0), half);

  // Big-endian: 01 80 is 384; without "Sampling Period," nothing counts
  // as read.
  options.shortBlocks = false;
  options.fixedReplies[":ACQ1:MEM?"] = std::string("Format,1.0B;#14\x01\x80\x00\x05", 19);
  scope.Instrument().SetOptions(options);
  EXPECT_FALSE(driver.ReadWaveforms());
  const auto* samples = static_cast<const int16_t*>(driver.GetChannelData(0));
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(samples[0], 384);
  EXPECT_EQ(samples[1], 5);
  EXPECT_TRUE(driver.CheckConnection());
}

TEST_F(GwDsoTest, TriggerStateAndCompletionFollowTheClock) {
  SimScopeOptions options;
  options.fixedReplies[":TIM:SCAL?"] = "0.5";
  options.fixedReplies[":ACQ:RECO?"] = "10000000";
  GwDso driver;
  uint64_t now = 1000;
  driver.SetClock([&now] { return now; });
  SimScope& scope = com(driver, "GDS-2204E", options);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  EXPECT_TRUE(sent(scope, ":TRIG:SOUR EXT"));
  EXPECT_TRUE(sent(scope, ":ACQ:RECO 1000000"));
  EXPECT_TRUE(sent(scope, ":SING"));
  EXPECT_FALSE(driver.IsAcquisitionDone());
  now += 500;
  EXPECT_FALSE(driver.IsAcquisitionDone());
  now += 1;
  EXPECT_TRUE(driver.IsAcquisitionDone());
  now += 1999;
  EXPECT_EQ(driver.GetTriggerState(), 0);
  now += 1;
  EXPECT_EQ(driver.GetTriggerState(), 4);
  // The timer starts again with the 4.
  EXPECT_EQ(driver.GetTriggerState(), 0);
  EXPECT_FALSE(driver.IsAcquisitionDone());
  now += 501;
  EXPECT_TRUE(driver.IsAcquisitionDone());
  now += 2000;
  EXPECT_EQ(driver.GetTriggerState(), 4);
}

TEST_F(GwDsoTest, BuffersAndLocalSettings) {
  GwDso driver;
  SimScopeOptions options;
  com(driver, "GDS-2102E", options);
  EXPECT_EQ(driver.GetSampleFormat(), 2);
  EXPECT_FALSE(driver.SetSampleFormat(1));
  EXPECT_EQ(driver.SetSampleRate(2000000000), 2000000000);
  EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 5e-9);
  EXPECT_TRUE(driver.SetCoupling(11, true));
  EXPECT_EQ(driver.GetCoupling(11), 1);
  EXPECT_FALSE(driver.SetCoupling(12, true));
  ASSERT_NE(driver.AllocateBuffer(2, 100), nullptr);
  EXPECT_EQ(driver.GetRecordLength(true), 100);
  auto* one = static_cast<int16_t*>(driver.GetChannelData(1));
  ASSERT_NE(one, nullptr);
  one[0] = 100;
  one[1] = -50;
  driver.SetChannelGain(1, 1000);
  driver.SetChannelOffset(1, 7);
  driver.ComputeMinMax();
  int high = 0;
  int low = 0;
  driver.GetMinMax(1, &high, &low);
  EXPECT_EQ(high, 100007);
  EXPECT_EQ(low, -49993);
  EXPECT_EQ(driver.GetChannelData(2), nullptr);
}

}  // namespace
