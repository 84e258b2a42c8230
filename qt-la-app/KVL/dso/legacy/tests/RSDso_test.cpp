#include "dso/legacy/RSDso.h"

#include <gtest/gtest.h>

#include "dso/legacy/RSDsoModels.h"
#include "dso/legacy/tests/LegacyVisaBench.h"

namespace {

class RSDsoTest : public LegacyVisaBench {
 protected:
  SimScope& connect(RSDso& driver, const std::string& orderNumber, SimScopeOptions options = {}) {
    options.brand = 7;
    options.identity = "Rohde&Schwarz,RT," + orderNumber + "/102030,02.300";
    options.channels = 4;
    return lan(driver, "TCPIP::10.0.0.5::INSTR", options);
  }
};

TEST_F(RSDsoTest, RecognisesTheFirstListedOrderNumber) {
  struct Case {
    const char* identity;
    int row;
  };
  const Case cases[] = {{"Rohde&Schwarz,RTE,1326.2000k22 1000k02", 0},
                        {"Rohde&Schwarz,RTB2004,1333.1005k04/102030,02.300", 36},
                        {"R&S,RTE1024,1317.2500k24/1", 8},
                        {"R&S,RTH,1802.1008k08/1", 50},
                        {"R&S,MXO44,1335.5050k04/1", 51},
                        {"R&S,MXO58,0000.0000k00", -1},
                        {"RTO1002", -1}};
  for (const Case& c : cases) EXPECT_EQ(RSDsoModels::Recognise(c.identity), c.row) << c.identity;
}

TEST_F(RSDsoTest, AnRtpHasNoBandwidthLimitAndConnectAnyOpensNothing) {
  RSDso driver;
  SimScope& scope = connect(driver, "1803.7000k04");
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "RTP044");
  const size_t before = log(scope).size();
  EXPECT_FALSE(driver.SetBandwidthLimit(0, true));
  EXPECT_TRUE(driver.SetCoupling(0, true));
  EXPECT_TRUE(arrives(scope, ":CHANnel1:COUPling AC"));
  EXPECT_EQ(log(scope).size(), before + 1);

  RSDso any;
  EXPECT_FALSE(any.ConnectAny());
  EXPECT_EQ(any.GetLastError(), 1);
  EXPECT_EQ(log(scope).size(), before + 1);
}

TEST_F(RSDsoTest, ArmingFollowsTheSeries) {
  struct Case {
    const char* orderNumber;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"1000k02",
       {":TRIGger1:TYPE EDGE", ":TRIGger1:ANEDge:COUPling DCLimit", ":TRIGger1:EDGE:SLOPe POSitive",
        ":TRIGger1:MODE NORMal", ":SINGle"}},
      {"1803.7000k04",
       {":TRIGger1:TYPE EDGE", ":TRIGger1:SOURce EXTernanalog", ":TRIGger1:LEVel5 1.4",
        ":TRIGger1:ANEDge:COUPling DC", ":TRIGger1:EDGE:SLOPe POSitive", ":TRIGger1:MODE NORMal", ":SINGle"}},
      {"1333.1005k04",
       {":TRIGger:A:TYPE EDGE", ":TRIGger:A:SOURce EXTernanalog", ":TRIGger:A:LEVel5 1.4",
        ":TRIGger:A:COUPling DC", ":TRIGger:A:EDGE:SLOPe POSitive", ":TRIGger:A:MODE NORMal", ":SINGle"}},
      {"1317.5000k04",
       {":TRIGger:TYPE EDGE", ":TRIGger:LEVel1:VALue 1.4", ":TRIGger1:ANEDge:COUPling DCLimit",
        ":TRIGger:EDGE:SLOPe POSitive", ":TRIGger:MODE SINGle", ":TRIGger:MODE SINGle", "RUN"}},
      {"1335.5050k04",
       {":TRIGger1:TYPE EDGE", ":TRIGger:EVENt1:SOURce EXTernanalog", ":TRIGger:ANEDge:LEVel 1.4",
        ":TRIGger:ANEDge:COUPling DCLimit", ":TRIGger1:EDGE:SLOPe POSitive", ":TRIGger1:MODE NORMal",
        ":SINGle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orderNumber);
    RSDso driver;
    SimScope& scope = connect(driver, c.orderNumber);
    ASSERT_TRUE(driver.SetTrigForStack(nullptr));
    ASSERT_TRUE(arrives(scope, c.expected.back()));
    ASSERT_TRUE(driver.CheckConnection());
    std::vector<std::string> lines = log(scope);
    lines.erase(lines.begin());  // the identity of the connect
    lines.pop_back();            // and of the check
    EXPECT_EQ(lines, c.expected);
  }
}

TEST_F(RSDsoTest, HandheldStatusIsAFixedWait) {
  RSDso driver;
  std::vector<uint32_t> waits;
  driver.SetSleeper([&waits](uint32_t ms) { waits.push_back(ms); });
  SimScope& scope = connect(driver, "1317.5000k04");
  const size_t before = log(scope).size();
  EXPECT_TRUE(driver.IsAcquisitionDone());
  EXPECT_EQ(driver.GetTriggerState(), 4);
  EXPECT_EQ(waits, std::vector<uint32_t>({3000, 3000}));
  EXPECT_EQ(log(scope).size(), before);
}

TEST_F(RSDsoTest, ReadBackCentresTheCodesByFormatAndKeepsTheOffset) {
  struct Case {
    const char* orderNumber;
    const char* format;
    int shift;  // from the simulated offset-binary codes
  };
  // INT, 8 arrives signed and is moved to offset binary; UINT, 8 arrives
  // offset binary and is moved to signed; the RTM3000 keeps its codes.
  const Case cases[] = {{"1000k02", ":FORMat INT, 8", 0},
                        {"1333.1005k04", ":FORMat UINT, 8", -128},
                        {"1335.8794k04", ":FORMat UINT, 8", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orderNumber);
    SimScopeOptions options;
    options.channelsOn = 0x3;
    options.fixedReplies[":CHANNEL1:OFFSET?"] = "0.05";
    options.fixedReplies[":CHANNEL1:POSITION?"] = "1";
    RSDso driver;
    SimScope& scope = connect(driver, c.orderNumber, options);
    ASSERT_TRUE(driver.ReadWaveforms());
    EXPECT_TRUE(received(scope, c.format));
    EXPECT_EQ(driver.GetChannelMask(-1), 0x3u);
    EXPECT_EQ(driver.GetRecordLength(true), 1000);
    EXPECT_DOUBLE_EQ(driver.GetSamplePeriod(), 1e-9);
    EXPECT_EQ(record(driver, 0), shifted(0, 1000, c.shift));
    EXPECT_EQ(record(driver, 1), shifted(1, 1000, c.shift));
    EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 4000.0);
    EXPECT_DOUBLE_EQ(driver.GetChannelOffset(0), 4000.0 * 24 * 0.05 / 0.1 - 4000.0 * 24 * 1);
    EXPECT_DOUBLE_EQ(driver.GetChannelOffset(1), 0.0);
  }
}

TEST_F(RSDsoTest, SampleModeFourRowsCentreOnFiveHundredTwelve) {
  RSDso driver;
  connect(driver, "1335.8794k04");
  ASSERT_NE(driver.AllocateBuffer(4, 4), nullptr);
  driver.SetRecordLength(4);
  auto* codes = static_cast<uint8_t*>(driver.GetChannelData(0));
  ASSERT_NE(codes, nullptr);
  codes[0] = 10;
  codes[1] = 200;
  driver.SetChannelGain(0, 2.0);
  driver.ComputeMinMax();
  int maximum = 0;
  int minimum = 0;
  driver.GetMinMax(0, &maximum, &minimum);
  EXPECT_EQ(maximum, (200 - 512) * 2);
  EXPECT_EQ(minimum, (0 - 512) * 2);
}

}  // namespace
