#include "dso/legacy/LeCroyDso2.h"

#include <gtest/gtest.h>

#include "dso/legacy/tests/LegacyVisaBench.h"

namespace {

class LeCroyDso2Test : public LegacyVisaBench {
 protected:
  SimScope& connect(LeCroyDso2& driver, const std::string& model = "WR104XI-A",
                    SimScopeOptions options = {}) {
    options.brand = 6;
    options.identity = "LECROY," + model + ",LCRY0001,8.5.1";
    options.channels = 4;
    driver.SetSleeper([this](uint32_t ms) { waits.push_back(ms); });
    return lan(driver, "TCPIP0::10.0.0.5::inst0::INSTR", options);
  }
  // A record as the driver keeps it: the answer read from its first byte,
  // the header's codes mended from the 17th, centred back on 128.
  static std::vector<uint8_t> expected(int channel, int points) {
    const std::vector<uint8_t> wave = simscope::Waveform(channel, points);
    const int header = 11;  // "#9" and nine digits
    std::vector<uint8_t> codes(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i)
      codes[static_cast<size_t>(i)] = wave[static_cast<size_t>(qMax(i, 16) - header)];
    return codes;
  }
  std::vector<uint32_t> waits;
};

TEST_F(LeCroyDso2Test, ConnectsToTheLanResourceAndTakesTheLongestName) {
  LeCroyDso2 driver;
  SimScope& scope = connect(driver);
  EXPECT_EQ(driver.LanResource(), "TCPIP0::10.0.0.5::inst0::INSTR");
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "WR104XI-A");
  EXPECT_EQ(driver.ModelIndex(), 9);
  int number = -1;
  EXPECT_TRUE(driver.GetModelNumber(&number));
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_EQ(log(scope), std::vector<std::string>({"*idn?", "*IDN?"}));

  LeCroyDso2 any;
  EXPECT_FALSE(any.ConnectAny());
  EXPECT_EQ(any.GetLastError(), 1);
  EXPECT_EQ(log(scope).size(), 2u);
}

TEST_F(LeCroyDso2Test, StatusRegisterDecidesTriggerAndCompletion) {
  SimScopeOptions options;
  options.recordLength = 10000;
  options.fixedReplies["INR?"] = "8193";
  LeCroyDso2 driver;
  SimScope& scope = connect(driver, "WR104XI-A", options);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  for (const char* line :
       {"CHDR OFF", "STOP", "TRIG_SELECT EDGE,SR,EX10,HT,OFF", "EX10:TRIG_SLOPE POS", "EX10:TRIG_COUPLING DC",
        "EX10:TRIG_LEVEL 1.4V", "TRIG_MODE NORM", "TRIG_MODE SINGLE"})
    EXPECT_TRUE(arrives(scope, line)) << line;
  // 4 x 10000 points at 5 GS/s is under a second: the wait is 2 s.
  EXPECT_EQ(driver.GetTriggerState(), 4);
  EXPECT_EQ(waits, std::vector<uint32_t>({2000}));
  EXPECT_TRUE(driver.IsAcquisitionDone());
  // Acquired: no further trigger report.
  EXPECT_EQ(driver.GetTriggerState(), 0);

  // A register that never reports an acquisition is done on the third poll.
  options = scope.Instrument().Options();
  options.fixedReplies["INR?"] = "0";
  scope.Instrument().SetOptions(options);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  EXPECT_FALSE(driver.IsAcquisitionDone());
  EXPECT_FALSE(driver.IsAcquisitionDone());
  EXPECT_TRUE(driver.IsAcquisitionDone());
}

TEST_F(LeCroyDso2Test, WaitFollowsTheScreenAtTheFastestRate) {
  SimScopeOptions options;
  // The last channel's descriptor counts.
  options.fixedReplies["C4:INSPECT?"] = "\"PNTS_PER_SCREEN    : 3000000000\"";
  LeCroyDso2 driver;
  connect(driver, "WP940", options);
  driver.GetTriggerState();
  // 4 x 3,000,000,000 points at 4 GS/s: 3 s.
  EXPECT_EQ(waits, std::vector<uint32_t>({3000}));
}

TEST_F(LeCroyDso2Test, ReadBackSkipsChannelsThatAreOffAndStaysInsideTheRecord) {
  SimScopeOptions options;
  options.channelsOn = 0x5;
  LeCroyDso2 driver;
  SimScope& scope = connect(driver, "WR104XI-A", options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_TRUE(driver.IsWaveformRead());
  EXPECT_EQ(driver.GetChannelMask(-1), 0x5u);
  EXPECT_EQ(driver.GetRecordLength(true), 1000);
  EXPECT_EQ(driver.GetSampleRate(), 1000000000);
  EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 1000.0 * 0.1 * 0.1 / 4e-3);
  EXPECT_EQ(record(driver, 0), expected(0, 1000));
  EXPECT_EQ(record(driver, 2), expected(2, 1000));
  // A channel that is off still answers its descriptor, but sends no data.
  EXPECT_TRUE(received(scope, "C2:INSPECT? \"WAVEDESC\""));
  EXPECT_FALSE(received(scope, "C2:WF? DAT1"));
  EXPECT_TRUE(received(scope, "C3:WF? DAT1"));
  // The check at the end found the instrument answering as usual.
  EXPECT_EQ(log(scope).back(), "*IDN?");
  EXPECT_TRUE(driver.CheckConnection());

  // Answers four times the record: only the record is kept, the rest is
  // drained.
  options = scope.Instrument().Options();
  options.oversizeFactor = 4;
  scope.Instrument().SetOptions(options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 1000);
  EXPECT_EQ(record(driver, 0), expected(0, 1000));
  EXPECT_TRUE(driver.CheckConnection());
}

TEST_F(LeCroyDso2Test, ChannelCommandsAndTriggerPosition) {
  LeCroyDso2 driver;
  SimScope& scope = connect(driver);
  EXPECT_TRUE(driver.SetCoupling(1, true));
  EXPECT_TRUE(arrives(scope, "C2:COUPLING A1M"));
  EXPECT_TRUE(driver.SetBandwidthLimit(3, false));
  EXPECT_TRUE(arrives(scope, "BANDWIDTH_LIMIT C4,OFF"));
  EXPECT_FALSE(driver.SetBandwidthLimit(4, true));
  double position = 12.5;
  EXPECT_TRUE(driver.SetTriggerPosition(&position));
  EXPECT_TRUE(arrives(scope, "TRIG_DELAY 12.5PCT"));
  EXPECT_TRUE(driver.Stop());
  EXPECT_TRUE(arrives(scope, "STOP"));
}

}  // namespace
