#include "dso/link/LegacyDsoAdapter.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

// A driver that answers from its fields and notes every call it gets.
class FakeStackDso : public StackDso {
 public:
  QStringList calls;
  bool connectResult = true;
  int lastError = 0;
  quint32 connectedAddress = 0xFFFFFFFF;
  int connectedMode = -1;
  bool armResult = true;
  DsoArmSettings armed{};
  bool done = false;
  int triggerState = 0;
  int recordLength = 1000;
  double triggerPosition = 50;
  double period = 1e-9;
  int channels = 2;
  int probe[2] = {1, 1};
  int bandwidthLimit = 0;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(4000, 0);

  bool Connect(QString, int) override { return connectResult; }
  bool ConnectIp(quint32 ipv4, int mode) override {
    calls << "ConnectIp";
    connectedAddress = ipv4;
    connectedMode = mode;
    return connectResult;
  }
  bool Disconnect() override {
    calls << "Disconnect";
    return true;
  }
  bool CheckConnection() override { return true; }
  bool IsAcquisitionDone() override {
    calls << "IsAcquisitionDone";
    return done;
  }
  int GetTriggerState() override {
    calls << "GetTriggerState";
    return triggerState;
  }
  qint64 SetSampleRate(qint64 rate) override { return rate; }
  qint64 GetSampleRate() override { return 1000000000; }
  double GetSamplePeriod() override { return period; }
  bool SetCoupling(int, bool) override { return true; }
  int GetCoupling(int ch) override { return ch == 1 ? 1 : 0; }
  bool SetBandwidthLimit(int, bool) override { return true; }
  int GetBandwidthLimit(int) override { return bandwidthLimit; }
  bool SetTriggerPosition(double*) override { return true; }
  double GetTriggerPosition() override { return triggerPosition; }
  bool SetTrigForStack(DsoArmSettings* settings) override {
    calls << "SetTrigForStack";
    armed = *settings;
    return armResult;
  }
  bool ReadWaveforms() override {
    calls << "ReadWaveforms";
    return true;
  }
  void SetWaveformRead(bool) override {}
  bool IsWaveformRead() override { return false; }
  void* AllocateBuffer(int, int) override { return buffer.data(); }
  void* GetChannelData(int ch) override { return buffer.data() + ch * 2000; }
  int GetChannelCount() override { return channels; }
  int GetRecordLength(bool) override { return recordLength; }
  bool SetRecordLength(int) override { return true; }
  qint64 TimeToSampleIndex(double) override { return 0; }
  bool ClearWaveformRead() override {
    calls << "ClearWaveformRead";
    return true;
  }
  bool GetModelName(QString* out) override {
    *out = "MODEL-7";
    return true;
  }
  bool GetModelNumber(int* out) override {
    *out = 7;
    return true;
  }
  bool GetModelInfo(DsoModelInfo*) override { return false; }
  double GetChannelOffset(int) override { return 3.0; }
  double GetChannelGain(int) override { return 2500.0; }
  double GetChannelZero(int) override { return -4000.0; }
  bool SetChannelOffset(int, double) override { return true; }
  bool SetChannelGain(int, double) override { return true; }
  uint32_t GetChannelMask(int) override { return 3; }
  bool SetChannelMask(uint32_t) override { return true; }
  int GetLastError() override { return lastError; }
  double GetChannelVerticalOffset(int) override { return 0; }
  bool SetChannelVerticalOffset(int, double) override { return true; }
  int GetProbeFactor(int ch, bool) override { return probe[ch]; }
  void ComputeMinMax() override {}
  bool Stop() override {
    calls << "Stop";
    return true;
  }
};

DsoOpenSettings openSettings(int brand, int kind) {
  DsoOpenSettings settings;
  settings.brand = brand;
  settings.connection.kind = kind;
  const int octets[4] = {192, 168, 1, 20};
  std::copy(octets, octets + 4, settings.connection.ipv4);
  return settings;
}

TEST(LegacyDsoAdapterTest, ConnectionKindsChooseLanOrTheDriversOwnSearch) {
  struct Case {
    int brand;
    int kind;
    bool lan;
  };
  // Brand 8 allows kinds 1 and 2; the others are brought to the brand's own.
  const Case cases[] = {{8, 2, true},  {8, 3, false}, {8, 1, false}, {7, 3, true}, {7, 2, true},
                        {1, 6, false}, {3, 5, false}, {8, 4, false}, {8, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "brand " << c.brand << " kind " << c.kind);
    auto* driver = new FakeStackDso;
    DsoStackV2::LegacyDsoAdapter adapter(driver, c.brand);
    ASSERT_TRUE(adapter.Open(openSettings(c.brand, c.kind)));
    EXPECT_EQ(driver->connectedMode, c.lan ? 1 : 0);
    EXPECT_EQ(driver->connectedAddress, c.lan ? (192u | 168u << 8 | 1u << 16 | 20u << 24) : 0u);
    EXPECT_EQ(adapter.ModelName(), "MODEL-7");
    EXPECT_TRUE(adapter.IsOpen());
    EXPECT_EQ(adapter.State(), 0);
  }
}

TEST(LegacyDsoAdapterTest, FailuresKeepTheDriversCodeAndText) {
  auto* driver = new FakeStackDso;
  DsoStackV2::LegacyDsoAdapter adapter(driver, 8);
  // A brand the table does not know: no kind at all, the driver untouched.
  EXPECT_FALSE(adapter.Open(openSettings(42, 2)));
  EXPECT_EQ(adapter.LastError(), 1);
  EXPECT_EQ(adapter.State(), 5);
  EXPECT_TRUE(driver->calls.isEmpty());
  EXPECT_EQ(adapter.ErrorText(), "Can not find the DSO");

  driver->connectResult = false;
  driver->lastError = 2;
  EXPECT_FALSE(adapter.Open(openSettings(8, 1)));
  EXPECT_EQ(adapter.ErrorText(), "Can not find the VISA");
  driver->lastError = 3;
  EXPECT_FALSE(adapter.Open(openSettings(8, 1)));
  EXPECT_EQ(adapter.ErrorText(), "DSO error code 3");
  EXPECT_FALSE(adapter.IsOpen());
  EXPECT_FALSE(adapter.SetupCapture(DsoCaptureSetup()));
  EXPECT_EQ(adapter.PollState(), 5);
  EXPECT_FALSE(adapter.Stop());

  DsoStackV2::LegacyDsoAdapter empty(nullptr, 8);
  EXPECT_FALSE(empty.Open(openSettings(8, 1)));
  EXPECT_EQ(empty.ChannelCount(), 0);
  EXPECT_EQ(empty.SampleRate(), 0);
}

TEST(LegacyDsoAdapterTest, SetupArmsOncePerCaptureAndKindSevenLeavesTheInstrumentAlone) {
  auto* driver = new FakeStackDso;
  DsoStackV2::LegacyDsoAdapter adapter(driver, 8);
  ASSERT_TRUE(adapter.Open(openSettings(8, 1)));
  driver->calls.clear();

  DsoCaptureSetup untouched;
  untouched.kind = 7;
  EXPECT_TRUE(adapter.SetupCapture(untouched));
  EXPECT_EQ(adapter.State(), 2);
  EXPECT_EQ(driver->calls, QStringList({"ClearWaveformRead"}));

  driver->calls.clear();
  DsoCaptureSetup setup;
  setup.requestedSampleRate = 250000000;
  setup.triggerPosition = 30;
  EXPECT_TRUE(adapter.SetupCapture(setup));
  EXPECT_EQ(adapter.State(), 2);
  EXPECT_EQ(driver->armed.analyzerSampleRate, 250000000);
  EXPECT_EQ(driver->armed.triggerPosition, 30);
  EXPECT_EQ(driver->armed.armMode, 1);
  EXPECT_EQ(driver->armed.keepTimeBase, 0);
  EXPECT_EQ(driver->calls, QStringList({"ClearWaveformRead", "SetTrigForStack"}));

  // A second set-up only polls.
  driver->calls.clear();
  EXPECT_TRUE(adapter.SetupCapture(setup));
  EXPECT_FALSE(driver->calls.contains("SetTrigForStack"));
  EXPECT_TRUE(driver->calls.contains("GetTriggerState"));

  // Close ends the capture: the next set-up arms again, and a refused arm
  // keeps the driver's code.
  adapter.Close();
  EXPECT_TRUE(driver->calls.contains("Disconnect"));
  ASSERT_TRUE(adapter.Open(openSettings(8, 1)));
  driver->armResult = false;
  driver->lastError = 3;
  EXPECT_FALSE(adapter.SetupCapture(setup));
  EXPECT_EQ(adapter.State(), 5);
  EXPECT_EQ(adapter.LastError(), 3);
}

TEST(LegacyDsoAdapterTest, PollStateFollowsTheDriversTriggerFlags) {
  struct Case {
    bool done;
    int flags;
    int before;
    int state;
  };
  const Case cases[] = {{true, 0, 2, 4},  {false, 4, 3, 2}, {false, 12, 3, 2},
                        {false, 8, 2, 1}, {false, 0, 2, 3}, {false, 0, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " before " << c.before);
    auto* driver = new FakeStackDso;
    DsoStackV2::LegacyDsoAdapter adapter(driver, 8);
    ASSERT_TRUE(adapter.Open(openSettings(8, 1)));
    if (c.before == 5) {
      driver->armResult = false;
      adapter.SetupCapture(DsoCaptureSetup());
    } else if (c.before == 2) {
      adapter.SetupCapture(DsoCaptureSetup());
    }
    driver->done = c.done;
    driver->triggerState = c.flags;
    EXPECT_EQ(adapter.PollState(), c.state);
    EXPECT_EQ(adapter.State(), c.state);
  }
}

TEST(LegacyDsoAdapterTest, ReadHandsOutTheDriversBufferWithTheTriggerIndexOfItsBrand) {
  struct Case {
    int brand;
    int points;
    double position;
    double period;
    int64_t recordBytes;
    int32_t triggerIndex;
  };
  const Case cases[] = {
      {1, 1000, 50, 1e-9, 2000, 500},
      {1, 1000, 12.5, 1e-9, 2000, 125},
      // Seconds from the centre: 100 ns at 1 ns per sample is 100 samples.
      {8, 1000, 100e-9, 1e-9, 1000, 600},
      {8, 1001, 0, 1e-9, 1001, 500},
      {8, 1000, 1e-6, 0, 1000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "brand " << c.brand << " position " << c.position);
    auto* driver = new FakeStackDso;
    driver->recordLength = c.points;
    driver->triggerPosition = c.position;
    driver->period = c.period;
    DsoStackV2::LegacyDsoAdapter adapter(driver, c.brand);
    ASSERT_TRUE(adapter.Open(openSettings(c.brand, 1)));
    DsoWaveformSet set;
    ASSERT_TRUE(adapter.ReadWaveforms(set));
    EXPECT_EQ(set.recordBytes, c.recordBytes);
    EXPECT_EQ(set.triggerIndex, c.triggerIndex);
    EXPECT_EQ(set.channelCount, 2);
    EXPECT_EQ(set.samples[1], driver->buffer.data() + 2000);
    EXPECT_EQ(set.byteCounts[0], 0);
    EXPECT_EQ(adapter.State(), 4);
  }
}

TEST(LegacyDsoAdapterTest, ChannelScalesComeFromTheDriversQueries) {
  auto* driver = new FakeStackDso;
  driver->probe[0] = static_cast<int>(0x80000000u | 10u);
  driver->probe[1] = static_cast<int>(0x80000000u);
  DsoStackV2::LegacyDsoAdapter adapter(driver, 8);
  ASSERT_TRUE(adapter.Open(openSettings(8, 1)));
  DsoWaveformSet set;
  ASSERT_TRUE(adapter.ReadWaveforms(set));
  EXPECT_EQ(set.scale[0].probeFactor, 100);
  EXPECT_EQ(set.scale[0].currentProbe, 1);
  EXPECT_EQ(set.scale[1].probeFactor, 1);
  EXPECT_EQ(set.scale[1].currentProbe, 1);
  EXPECT_DOUBLE_EQ(set.scale[0].gain, 2.5);
  EXPECT_DOUBLE_EQ(set.scale[0].countOffset, 3.0);
  EXPECT_DOUBLE_EQ(set.scale[0].levelOffset, -4.0);
  // Channel 1 is AC coupled; no bandwidth limit reads as full (1).
  EXPECT_EQ(set.scale[0].flags, 1);
  EXPECT_EQ(set.scale[1].flags, 4 | 1);
  driver->bandwidthLimit = 1;
  driver->probe[0] = 10;
  ASSERT_TRUE(adapter.ReadWaveforms(set));
  EXPECT_EQ(set.scale[0].flags, 2);
  EXPECT_EQ(set.scale[0].probeFactor, 10);
  EXPECT_EQ(set.scale[0].currentProbe, 0);
}

TEST(LegacyDsoAdapterTest, AnEmptyRecordFailsAndKeepsThePreviousCode) {
  auto* driver = new FakeStackDso;
  DsoStackV2::LegacyDsoAdapter adapter(driver, 8);
  driver->lastError = 3;
  driver->connectResult = false;
  EXPECT_FALSE(adapter.Open(openSettings(8, 1)));
  driver->connectResult = true;
  driver->lastError = 0;
  ASSERT_TRUE(adapter.Open(openSettings(8, 1)));
  driver->armResult = false;
  driver->lastError = 3;
  EXPECT_FALSE(adapter.SetupCapture(DsoCaptureSetup()));
  driver->lastError = 0;
  driver->recordLength = 0;
  DsoWaveformSet set;
  EXPECT_FALSE(adapter.ReadWaveforms(set));
  EXPECT_EQ(adapter.State(), 5);
  EXPECT_EQ(adapter.LastError(), 3);
  EXPECT_EQ(set.channelCount, 0);
}

}  // namespace
