#include "dso/legacy/HAMEGDso.h"

#include <gtest/gtest.h>

#include "dso/legacy/tests/LegacyVisaBench.h"

namespace {

class HAMEGDsoTest : public LegacyVisaBench {
 protected:
  SimScope& connect(HAMEGDso& driver, SimScopeOptions options = {}, const std::string& model = "HMO 3034") {
    options.brand = 4;
    options.identity = "HAMEG," + model + ",012345678,05.886";
    options.channels = 4;
    return lan(driver, "TCPIP::10.0.0.5::INSTR", options);
  }
};

TEST_F(HAMEGDsoTest, ConnectsOverTheLanAndKnowsTheModelSpelledWithABlank) {
  HAMEGDso driver;
  SimScope& scope = connect(driver);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "HMO3034");
  EXPECT_EQ(driver.ModelIndex(), 1);
  EXPECT_EQ(driver.GetChannelCount(), 4);
  EXPECT_EQ(driver.LanResource(), "TCPIP::10.0.0.5::INSTR");
  EXPECT_EQ(driver.GetLastError(), 0);
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_EQ(log(scope), std::vector<std::string>({"*idn?", "*idn?"}));
}

TEST_F(HAMEGDsoTest, ConnectAnyOpensNothing) {
  SimScopeOptions options;
  options.brand = 4;
  SimScope& scope = StartScope(options);
  WriteAliases({"USB0::0x0AAD::0x0117::1::INSTR = " + Endpoint(scope)});
  HAMEGDso driver;
  EXPECT_FALSE(driver.ConnectAny());
  EXPECT_EQ(driver.GetLastError(), 1);
  EXPECT_TRUE(log(scope).empty());
  // The USB search finds it.
  EXPECT_TRUE(driver.Connect(QString(), 0));
}

TEST_F(HAMEGDsoTest, ArmsOnTheExternalInputAndSendsChannelSettings) {
  HAMEGDso driver;
  SimScope& scope = connect(driver);
  ASSERT_TRUE(driver.SetTrigForStack(nullptr));
  for (const char* line :
       {":TRIGger:A:TYPE EDGE", ":TRIGger:A:SOURce EXTernanalog", ":TRIGger:EXTern:COUPling DC",
        ":TRIGger:A:EDGE:SLOPe POSitive", ":TRIGger:A:LEVel 5, 1.4", ":TRIGger:A:MODE NORMal"})
    EXPECT_TRUE(arrives(scope, line)) << line;
  ASSERT_TRUE(arrives(scope, ":SINGle"));
  // Waiting for the trigger, then done.
  EXPECT_FALSE(driver.IsAcquisitionDone());
  EXPECT_EQ(driver.GetTriggerState(), 4);
  EXPECT_TRUE(driver.IsAcquisitionDone());

  EXPECT_TRUE(driver.SetCoupling(3, true));
  EXPECT_TRUE(arrives(scope, ":CHANnel4:COUPling ACLimit"));
  EXPECT_FALSE(driver.SetCoupling(4, true));
  EXPECT_TRUE(driver.SetBandwidthLimit(0, true));
  EXPECT_TRUE(arrives(scope, ":CHANnel1:BANDwidth B20"));
  EXPECT_EQ(driver.GetBandwidthLimit(0), 1);
  double position = 1.23456e-6;
  EXPECT_TRUE(driver.SetTriggerPosition(&position));
  EXPECT_TRUE(arrives(scope, ":TIMebase:HORizontal:POSition 1.235e-06"));
  EXPECT_DOUBLE_EQ(driver.GetTriggerPosition(), 1.23456e-6);
}

TEST_F(HAMEGDsoTest, ReadBackAddsTheOffsetAndZoomHalvesThePeriod) {
  SimScopeOptions options;
  options.channelsOn = 0x5;
  options.fixedReplies[":CHANNEL1:DATA:YORIGIN?"] = "0.04";
  HAMEGDso driver;
  SimScope& scope = connect(driver, options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetChannelMask(-1), 0x5u);
  EXPECT_EQ(driver.GetRecordLength(true), 1000);
  EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 1e-9);
  EXPECT_EQ(driver.GetSampleRate(), 1000000000);
  EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 4000.0);
  // An offset of 10 codes: a code of 200 reads 82.
  EXPECT_EQ(record(driver, 0), shifted(0, 1000, 10 - 128));
  EXPECT_EQ(record(driver, 2), shifted(2, 1000, -128));
  EXPECT_DOUBLE_EQ(driver.GetChannelOffset(0), 0.0);
  driver.ComputeMinMax();
  const std::vector<uint8_t> codes = record(driver, 0);
  const int high = *std::max_element(codes.begin(), codes.end());
  int maximum = 0;
  int minimum = 0;
  driver.GetMinMax(0, &maximum, &minimum);
  EXPECT_EQ(maximum, (high - 128) * 4000);

  // Zoomed, with blocks twice the record the header gave: twice the
  // record, half the period, and both channels whole.
  options = scope.Instrument().Options();
  options.fixedReplies[":TIMEBASE:ZOOM:STATE?"] = "1";
  options.oversizeFactor = 2;
  scope.Instrument().SetOptions(options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 2000);
  EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 0.5e-9);
  EXPECT_EQ(record(driver, 0), shifted(0, 2000, 10 - 128));
  EXPECT_EQ(record(driver, 2), shifted(2, 2000, -128));
  EXPECT_TRUE(driver.CheckConnection());

  // Beyond the model's memory the block is cut at the memory and the rest
  // drained.
  options.oversizeFactor = 64;
  options.recordLength = 70000;
  options.fixedReplies.erase(":TIMEBASE:ZOOM:STATE?");
  scope.Instrument().SetOptions(options);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_EQ(driver.GetRecordLength(true), 4000000);
  EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 1e-9);
  EXPECT_TRUE(driver.CheckConnection());
}

}  // namespace
