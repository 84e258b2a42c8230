#include "dso/legacy/AgiDso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "SimScopeWaveform.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class AgiDsoTest : public DsoTestBench {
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
  // An Agilent or Keysight instrument on the LAN; connected when it is
  // taken.
  SimScope& lan(AgiDso& driver, const std::string& model, int channels, SimScopeOptions options = {},
                bool expectConnect = true) {
    options.brand = 2;
    options.identity = "AGILENT TECHNOLOGIES," + model + ",MY1,1.0";
    options.channels = channels;
    SimScope& scope = StartScope(options);
    WriteAliases({"TCPIP::10.0.0.5::inst0::INSTR = " + Endpoint(scope)});
    EXPECT_EQ(driver.ConnectIp(0x0500000Au, 1), expectConnect);
    return scope;
  }
  static bool sent(SimScope& scope, const std::string& prefix) {
    for (const std::string& line : scope.Instrument().CommandLog())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(AgiDsoTest, ConnectTakesOnlyInstrumentsAtWholeKilosamplesPerSecond) {
  AgiDso taken;
  lan(taken, "DSO-X 3034A", 4);
  EXPECT_TRUE(taken.Usable());
  QString name;
  ASSERT_TRUE(taken.GetModelName(&name));
  EXPECT_EQ(name, "DSO-X 3034A");
  EXPECT_EQ(taken.GetChannelCount(), 4);

  SimScopeOptions odd;
  odd.fixedReplies[":ACQUIRE:SRATE?"] = "2.5005E+6";
  AgiDso refused;
  lan(refused, "DSO5054A", 4, odd, false);
  EXPECT_EQ(refused.GetLastError(), 3);
  EXPECT_FALSE(refused.Usable());
  EXPECT_FALSE(refused.GetModelName(&name));
}

TEST_F(AgiDsoTest, PairedChannelsOfASevenThousandShareTheMemory) {
  struct Case {
    unsigned shown;
    int length;
  };
  const Case cases[] = {{0x3, 4000000}, {0x5, 8000000}, {0xC, 4000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SimScopeOptions options;
    options.channelsOn = c.shown;
    AgiDso driver;
    SimScope& scope = lan(driver, "DSO7054A", 4, options);
    ASSERT_TRUE(driver.ReadWaveforms());
    EXPECT_EQ(driver.GetRecordLength(true), c.length);
    EXPECT_EQ(driver.GetChannelMask(-1), c.shown);
    EXPECT_TRUE(arrives(scope, ":TIMebase:RANGe 1.0E-5"));
  }
}

TEST_F(AgiDsoTest, AKindZeroRecordIsHeldToTheModelsMemory) {
  SimScopeOptions options;
  options.fixedReplies[":WAVEFORM:POINTS?"] = "10000000";
  AgiDso driver;
  lan(driver, "DSO5054A", 4, options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 8000000);
  const std::vector<uint8_t> wave = simscope::Waveform(0, 1000);
  const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(0));
  ASSERT_NE(data, nullptr);
  // BYTE format: the simulator sends signed codes.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(data[i], uint8_t(wave[i] ^ 0x80)) << i;
}

TEST_F(AgiDsoTest, TheOneThousandSeriesTurnsItsCodesAround) {
  SimScopeOptions options;
  options.recordLength = 500;
  AgiDso driver;
  lan(driver, "DSO1024A", 4, options);
  ASSERT_TRUE(driver.ReadWaveforms());
  ASSERT_EQ(driver.GetRecordLength(true), 500);
  const std::vector<uint8_t> wave = simscope::Waveform(0, 500);
  const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(0));
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(data[i], uint8_t(228 - uint8_t(wave[i] ^ 0x80))) << i;
  // Code 100 is 128 after the turn.
  EXPECT_EQ(uint8_t(228 - 100), 128);
}

TEST_F(AgiDsoTest, AShortRecordEndsWithTheFillerAndIsShortenedByItsRun) {
  SimScopeOptions options;
  options.recordLength = 600;
  options.shortBlocks = true;  // 300 of the 600 bytes arrive
  AgiDso driver;
  SimScope& scope = lan(driver, "DSO-X 3034A", 4, options);
  driver.ReadWaveforms();
  EXPECT_LE(driver.GetRecordLength(true), 300);
  EXPECT_GT(driver.GetRecordLength(true), 250);
  const std::vector<uint8_t> wave = simscope::Waveform(0, 600);
  const auto* data = static_cast<const uint8_t*>(driver.GetChannelData(0));
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < driver.GetRecordLength(true); ++i) ASSERT_EQ(data[i], uint8_t(wave[i] ^ 0x80)) << i;
  (void)scope;
}

TEST_F(AgiDsoTest, ArmingSendsTheExternalTriggerAndASingleAcquisition) {
  AgiDso driver;
  SimScope& scope = lan(driver, "DSO7054A", 4);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  ASSERT_TRUE(arrives(scope, ":SINGle"));
  const std::vector<std::string> log = scope.Instrument().CommandLog();
  const std::vector<std::string> expected = {":TRIGger:MODE EDGE",          ":TRIGger:EDGE:SOURce EXT",
                                             "TRIGger:EDGE:SLOPe POSITIVE", ":TRIGger:EDGE:LEVel 1.4, EXT",
                                             ":TRIGger:SWEep NORMAL",       ":ACQuire:POINts 8000000",
                                             ":TIMebase:MODE MAIN",         ":SINGle"};
  ASSERT_GE(log.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), log.end() - static_cast<long>(expected.size())));
  EXPECT_FALSE(driver.SetCoupling(4, true));
  ASSERT_TRUE(driver.SetCoupling(0, true));
  EXPECT_TRUE(arrives(scope, ":CHANnel1:COUPling AC"));
}

}  // namespace
