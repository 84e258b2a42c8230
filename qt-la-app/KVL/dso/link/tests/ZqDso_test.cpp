#include "dso/link/ZqDso.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "dso/link/ZqDsoStore.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class ZqDsoTest : public DsoTestBench {
 protected:
  // The maker's instrument, reached through the stand-in library.
  SimScope& instrument(SimScopeOptions options) {
    options.brand = 1;
    SimScope& scope = StartScope(options);
    ::setenv("ZQ_VISA_ADDRESS", QString("127.0.0.1:%1").arg(scope.Port()).toLatin1().constData(), 1);
    return scope;
  }
  SimScope& instrument() { return instrument(SimScopeOptions()); }

  static int count(const SimScope& scope, const std::string& command) {
    const auto log = const_cast<SimScope&>(scope).Instrument().CommandLog();
    return static_cast<int>(std::count(log.begin(), log.end(), command));
  }

  static DsoArmSettings armRecord(int mode) {
    DsoArmSettings arm;
    std::memset(&arm, 0, sizeof(arm));
    arm.armMode = mode;
    return arm;
  }
};

TEST_F(ZqDsoTest, ConnectRecognisesTheModelFromTheIdentityAndTheChannelCount) {
  SimScopeOptions options;
  options.channels = 4;
  options.identity = "TELVO-DK-3100B,TVS1,V2";
  instrument(options);
  ZqDso driver;
  ASSERT_TRUE(driver.ConnectIp(0x0100A8C0u, 1));
  EXPECT_EQ(driver.GetLastError(), 0);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "DK-3100B");
  int number = -1;
  ASSERT_TRUE(driver.GetModelNumber(&number));
  EXPECT_EQ(number, 9);
  EXPECT_EQ(driver.GetChannelCount(), 4);
  EXPECT_TRUE(driver.IsSupportedModel());
  EXPECT_EQ(driver.GetChannelMask(-1), 15u);
  EXPECT_EQ(driver.GetProbeFactor(0, false), 10);
  EXPECT_DOUBLE_EQ(driver.GetTriggerPosition(), 50.0);
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_TRUE(driver.Disconnect());
  EXPECT_FALSE(driver.CheckConnection());
}

TEST_F(ZqDsoTest, InstrumentsThatDoNotIdentifyAreNotFound) {
  struct Case {
    const char* identity;
    int channels;
  };
  const Case cases[] = {{"TELVO-XX-9999,S,1", 4}, {"TELVO-DK-3100A", 4}, {"TELVO-DK-3100A,S,1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identity);
    SimScopeOptions options;
    options.identity = c.identity;
    options.channels = c.channels;
    instrument(options);
    ZqDso driver;
    EXPECT_FALSE(driver.Connect(QString(), 0));
    EXPECT_EQ(driver.GetLastError(), 2);
    EXPECT_EQ(driver.GetChannelCount(), 0);
  }
  // Nobody listening at all.
  ::setenv("ZQ_VISA_ADDRESS", "127.0.0.1:1", 1);
  ZqDso driver;
  EXPECT_FALSE(driver.Connect(QString(), 0));
  EXPECT_EQ(driver.GetLastError(), 2);
}

TEST_F(ZqDsoTest, LibraryStatesDecideTheCode) {
  // Not ready for a while: waited for, then connected.
  SimScopeOptions starting;
  starting.notReadyAnswers = 5;
  instrument(starting);
  ZqDso waiting;
  ASSERT_TRUE(waiting.Connect(QString(), 0));
  EXPECT_FALSE(waiting.LibraryNotReady());
  waiting.Disconnect();

  // Never ready: the wait ends and the library counts as not ready.
  SimScopeOptions stuck;
  stuck.notReadyAnswers = 1000000;
  instrument(stuck);
  ZqDso never;
  EXPECT_FALSE(never.Connect(QString(), 0));
  EXPECT_TRUE(never.LibraryNotReady());
  EXPECT_EQ(never.GetLastError(), 2);

  // Software and library of different ages, with and without the fallback.
  for (bool allowSecond : {true, false}) {
    SimScopeOptions mismatch;
    mismatch.libraryState = 7;
    instrument(mismatch);
    ZqDso driver;
    driver.SetAllowSecondLibrary(allowSecond);
    EXPECT_FALSE(driver.Connect(QString(), 0));
    EXPECT_EQ(driver.GetLastError(), 3);
  }
}

TEST_F(ZqDsoTest, TheOlderLibraryServesWhenTheNewerIsMissing) {
  TempDir folder;
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QRX_BIN_DIR") + "/libZqTS2KVisa64.so",
                          folder.file("libZqTS2KVisa64.so")));
  SetVisaLibraryFolder(folder.path());
  instrument();
  ZqDso fallback;
  EXPECT_TRUE(fallback.Connect(QString(), 0));
  fallback.Disconnect();
  ZqDso firstOnly;
  firstOnly.SetAllowSecondLibrary(false);
  EXPECT_FALSE(firstOnly.Connect(QString(), 0));
  EXPECT_EQ(firstOnly.GetLastError(), 2);
}

TEST_F(ZqDsoTest, ARow8InstrumentWithFourChannelsLimitsTheMemoryForTheRestOfTheRun) {
  SimScopeOptions four;
  four.identity = "TELVO-DK-2080A,S,1";
  four.channels = 4;
  instrument(four);
  ZqDso first;
  ASSERT_TRUE(first.Connect(QString(), 0));
  EXPECT_EQ(first.GetRecordLength(false), 32000000);
  first.Disconnect();

  SimScopeOptions six = four;
  six.channels = 6;
  instrument(six);
  ZqDso second;
  ASSERT_TRUE(second.Connect(QString(), 0));
  EXPECT_EQ(second.GetRecordLength(false), 32000000);
}

TEST_F(ZqDsoTest, VoltsPerDivisionAndTriggerPositionFollowTheTables) {
  instrument();
  ZqDso driver;
  ASSERT_TRUE(driver.Connect(QString(), 0));
  struct Volts {
    int ch;
    int request;
    int chosen;
  };
  const Volts volts[] = {{0, 3000000, 2000000},   {1, 1000, 0},    {2, 10000000, 10000000},
                         {3, 99999999, 10000000}, {0, 2000, 2000}, {12, 1000000, 0}};
  for (const Volts& v : volts) {
    EXPECT_EQ(driver.SetVoltsPerDiv(v.ch, v.request), v.chosen) << v.request;
    if (v.ch < 12) {
      EXPECT_EQ(driver.GetVoltsPerDiv(v.ch), v.chosen);
    }
  }
  double position = 120;
  EXPECT_FALSE(driver.SetTriggerPosition(&position));
  EXPECT_DOUBLE_EQ(position, 50);
  position = -1;
  EXPECT_FALSE(driver.SetTriggerPosition(&position));
  position = 30;
  EXPECT_TRUE(driver.SetTriggerPosition(&position));
  EXPECT_DOUBLE_EQ(driver.GetTriggerPosition(), 30);
}

TEST_F(ZqDsoTest, ArmingSetsOnlyTheTriggerSettingsThatDiffer) {
  struct Case {
    const char* mode;
    int singleSent;
  };
  for (const Case c : {Case{"2", 0}, Case{"1", 1}}) {
    SCOPED_TRACE(c.mode);
    SimScopeOptions options;
    options.fixedReplies["TRIGGER:A:MODE?"] = c.mode;
    SimScope& scope = instrument(options);
    ZqDso driver;
    ASSERT_TRUE(driver.Connect(QString(), 0));
    DsoArmSettings arm = armRecord(0);
    EXPECT_TRUE(driver.SetTrigForStack(&arm));
    EXPECT_EQ(count(scope, "TRIGGER:A:MODE SINGLE"), c.singleSent);
    EXPECT_EQ(count(scope, "TRIGGER:A:METHOD EDGE RISING"), 1);
    EXPECT_EQ(count(scope, "TRIGGER:A:SOURCE EXT"), 1);
  }
  // Arm mode 1 leaves trigger and run state alone.
  SimScope& scope = instrument();
  ZqDso driver;
  ASSERT_TRUE(driver.Connect(QString(), 0));
  DsoArmSettings leave = armRecord(1);
  EXPECT_TRUE(driver.SetTrigForStack(&leave));
  EXPECT_EQ(count(scope, "TRIGGER:A:MODE?"), 0);
  EXPECT_EQ(count(scope, "RUNSTOP"), 0);
}

TEST_F(ZqDsoTest, AnInstrumentThatNeverStartsFailsTheArmInBoundedTime) {
  SimScopeOptions options;
  options.stuckStopped = true;
  SimScope& scope = instrument(options);
  ZqDso driver;
  ASSERT_TRUE(driver.Connect(QString(), 0));
  DsoArmSettings arm = armRecord(0);
  EXPECT_FALSE(driver.SetTrigForStack(&arm));
  EXPECT_EQ(driver.GetLastError(), 3);
  EXPECT_EQ(count(scope, "RUNSTOP"), 1 + ZqDso::kArmStopLimitMs / 400);
  EXPECT_TRUE(LogContains("arm failed: the instrument stayed stopped"));
}

TEST_F(ZqDsoTest, ACaptureArmsTriggersAndReadsSixteenBitRecords) {
  SimScopeOptions options;
  options.channels = 4;
  options.channelsOn = 0x5;  // channels 1 and 3 displayed
  options.recordLength = 2000;
  // The arm's own two status queries are the first polls.
  options.pollsBeforeTrigger = 4;
  SimScope& scope = instrument(options);
  ZqDso driver;
  ASSERT_TRUE(driver.Connect(QString(), 0));
  DsoArmSettings arm = armRecord(0);
  ASSERT_TRUE(driver.SetTrigForStack(&arm));
  EXPECT_EQ(driver.GetTriggerState(), 4);
  EXPECT_FALSE(driver.IsAcquisitionDone());
  EXPECT_TRUE(driver.IsAcquisitionDone());
  EXPECT_EQ(driver.GetRecordLength(true), 2000);
  ASSERT_TRUE(driver.ReadWaveforms());
  EXPECT_TRUE(driver.IsWaveformRead());
  // Row 9 asks which channels are on and reads only those.
  EXPECT_EQ(count(scope, "WAVEFORM?"), 2);
  const auto* first = static_cast<const int16_t*>(driver.GetChannelData(0));
  const auto* second = static_cast<const int16_t*>(driver.GetChannelData(1));
  const auto* third = static_cast<const int16_t*>(driver.GetChannelData(2));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*std::max_element(first, first + 2000), 1000);
  EXPECT_EQ(*std::max_element(third, third + 2000), 3000);
  EXPECT_TRUE(std::all_of(second, second + 2000, [](int16_t v) { return v == 0; }));
  EXPECT_EQ(driver.GetChannelData(4), nullptr);
  EXPECT_EQ(driver.GetSampleRate(), 500000000);
  EXPECT_DOUBLE_EQ(driver.GetChannelGain(0), 1000);
  int max = 0;
  int min = 0;
  driver.ComputeMinMax();
  driver.GetMinMax(2, &max, &min);
  EXPECT_EQ(max, 3000);
  EXPECT_EQ(min, -3000);
  EXPECT_EQ(driver.GetMeasurement(2, 0), 6000);
  EXPECT_EQ(driver.GetSampleSize(), 2);
}

}  // namespace
