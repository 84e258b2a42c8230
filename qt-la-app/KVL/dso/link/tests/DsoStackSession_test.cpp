#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SimScopeWaveform.h"
#include "dso/link/DsoStackSession.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

// A device that does what the test says and counts what the session asks.
class FakeDevice : public IDsoDevice {
 public:
  struct Script {
    bool opens = true;
    int channels = 2;
    QString errorText;
    int pollState = DsoStateArmed;
    bool reads = true;
    int64_t recordBytes = 8;
    int64_t byteCount = 8;
    int setChannels = 2;
    int brand = 8;
    // What the session did.
    int arms = 0, setups = 0, flows[3] = {0, 0, 0}, finishes = 0, polls = 0;
  };
  explicit FakeDevice(Script* script) : s_(script) {
    for (int i = 0; i < 16; ++i) bytes_[i] = static_cast<uint8_t>(0xA0 + i);
  }
  bool Open(const DsoOpenSettings&) override { return open_ = s_->opens; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  QString ModelName() const override { return "FAKE1"; }
  int ChannelCount() const override { return s_->channels; }
  int Brand() const override { return s_->brand; }
  bool SetupCapture(const DsoCaptureSetup&) override {
    ++s_->setups;
    setUp_ = true;
    return true;
  }
  int PollState() override {
    ++s_->polls;
    return s_->pollState;
  }
  bool Stop() override { return true; }
  bool ReadWaveforms(DsoWaveformSet& set) override {
    set.Clear();
    if (!s_->reads) return false;
    set.channelCount = s_->setChannels;
    set.recordBytes = s_->recordBytes;
    set.sampleInterval = 1000;
    set.triggerIndex = 3;
    for (int i = 0; i < s_->setChannels; ++i) {
      set.samples[i] = bytes_;
      set.byteCounts[i] = s_->byteCount;
      set.scale[i].gain = 4;
      set.scale[i].flags = 2;
    }
    return true;
  }
  int64_t SampleRate() const override { return 1000000000; }
  void RunUserFlow(int phase) override { ++s_->flows[phase]; }
  void FinishCapture() override {
    ++s_->finishes;
    setUp_ = false;
  }
  bool IsSetUp() const override { return setUp_; }
  bool ArmSingle() override {
    ++s_->arms;
    return true;
  }
  int LastError() const override { return s_->opens ? 0 : 3; }
  QString ErrorText() const override { return s_->errorText; }

 private:
  Script* s_;
  bool open_ = false;
  bool setUp_ = false;
  uint8_t bytes_[16];
};

class DsoStackSessionTest : public DsoTestBench {
 protected:
  void SetUp() override {
    DsoTestBench::SetUp();
    session.SetDeviceFactory([this](int) { return new FakeDevice(&script); });
    session.SetClock([this] { return now; });
  }
  bool open() {
    DsoOpenSettings settings;
    settings.brand = 8;
    return session.Open(settings);
  }

  FakeDevice::Script script;
  int64_t now = 1000000;
  DsoStackSession session;
};

TEST(DsoStackSessionBrands, UnsupportedBrandsGiveNoDeviceAndStageZero) {
  for (const int brand : {0, 9}) {
    DsoStackSession session;
    DsoOpenSettings settings;
    settings.brand = brand;
    EXPECT_FALSE(session.Open(settings));
    EXPECT_EQ(session.ErrorText(), QString("Unsupported DSO brand %1").arg(brand));
    EXPECT_EQ(session.Stage(), DsoStateIdle);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.PollTrigger(false), DsoStateError);
  }
}

TEST_F(DsoStackSessionTest, OpenFailuresKeepTheDevicesWords) {
  struct Case {
    bool opens;
    int channels;
    const char* deviceText;
    const char* expected;
  };
  const Case cases[] = {
      {false, 2, "Can not find the DSO", "Can not find the DSO"},
      {true, 0, "", "The DSO reported no channel"},
      {true, 0, "CH1 silent", "The DSO reported no channel: CH1 silent"},
  };
  for (const Case& c : cases) {
    script.opens = c.opens;
    script.channels = c.channels;
    script.errorText = c.deviceText;
    EXPECT_FALSE(open());
    EXPECT_EQ(session.ErrorText(), c.expected);
    EXPECT_EQ(session.Stage(), DsoStateError);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.ModelName(), "");
  }
  script = FakeDevice::Script();
  ASSERT_TRUE(open());
  EXPECT_TRUE(session.ErrorText().isEmpty());
  EXPECT_EQ(session.Stage(), DsoStateIdle);
  EXPECT_EQ(session.ModelName(), "FAKE1");
  EXPECT_EQ(session.SampleRate(), 1000000000);
}

TEST_F(DsoStackSessionTest, ASecondArmDoesNotArmAgain) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  EXPECT_TRUE(session.IsArmed());
  session.PollTrigger(false);
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  EXPECT_EQ(script.arms, 1);
  EXPECT_EQ(script.flows[0], 1);
  // The wait flow already ran for this capture and is not run again.
  session.PollTrigger(false);
  EXPECT_EQ(script.flows[1], 1);
}

TEST_F(DsoStackSessionTest, AForcedWaitEndsTwoSecondsAfterTheFirstForcedPoll) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  EXPECT_EQ(session.PollTrigger(false), DsoStateArmed);
  EXPECT_EQ(session.PollTrigger(true), DsoStateArmed);  // starts the wait
  now += 2000;
  EXPECT_EQ(session.PollTrigger(true), DsoStateArmed);
  now += 1;
  EXPECT_EQ(session.PollTrigger(true), DsoStateTriggered);
  EXPECT_TRUE(session.IsTriggered());
}

TEST_F(DsoStackSessionTest, AnInterruptEndsTheWaitAtOnce) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  DsoActivityMonitor::Instance().RequestInterrupt();
  const int polls = script.polls;
  EXPECT_EQ(session.PollTrigger(false), DsoStateTriggered);
  EXPECT_EQ(script.polls, polls);
  // The next capture's arming clears it.
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  EXPECT_FALSE(DsoActivityMonitor::Instance().IsInterruptRequested());
}

TEST_F(DsoStackSessionTest, ReadCopiesTheChannelsAndClearsTheExtraRecords) {
  ASSERT_TRUE(open());
  std::vector<DsoChannelWaveform> table(4);
  table[3].gain = 7;
  table[3].length = 99;
  table[3].samples = QByteArray(5, 'x');
  struct Case {
    int64_t byteCount;
    int brand;
    int64_t length;
  };
  // A byte count of 0 (or above the record) copies the whole record; GW
  // Instek's two-byte samples count as points.
  const Case cases[] = {{8, 8, 8}, {0, 8, 8}, {12, 8, 8}, {4, 8, 8}, {8, 3, 4}};
  for (const Case& c : cases) {
    script.byteCount = c.byteCount;
    script.brand = c.brand;
    ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
    ASSERT_TRUE(session.ReadWaveform(table.data(), 4));
    EXPECT_TRUE(session.IsTriggered());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(table[i].length, c.length);
      ASSERT_EQ(table[i].samples.size(), 8);
      const int64_t copied = c.byteCount <= 0 || c.byteCount > 8 ? 8 : c.byteCount;
      for (int b = 0; b < 8; ++b)
        EXPECT_EQ(uint8_t(table[i].samples[b]), b < copied ? 0xA0 + b : 0) << c.byteCount << " " << b;
      EXPECT_EQ(table[i].brand, c.brand);
      EXPECT_EQ(table[i].triggerIndex, 3);
      EXPECT_EQ(table[i].sampleInterval, 1000);
      EXPECT_DOUBLE_EQ(table[i].gain, 4);
      EXPECT_EQ(table[i].flags, 2);
    }
    for (int i = 2; i < 4; ++i) {
      EXPECT_EQ(table[i].length, 0);
      EXPECT_TRUE(table[i].samples.isEmpty());
    }
    EXPECT_DOUBLE_EQ(table[3].gain, 7);  // only length and buffer are cleared
  }
  EXPECT_EQ(script.flows[2], int(sizeof cases / sizeof cases[0]));
}

TEST_F(DsoStackSessionTest, NoReadWithoutATableOrAFailingDevice) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  std::vector<DsoChannelWaveform> table(2);
  EXPECT_FALSE(session.ReadWaveform(table.data(), 0));
  EXPECT_FALSE(session.ReadWaveform(nullptr, 2));
  EXPECT_EQ(script.flows[2], 0);
  EXPECT_EQ(script.finishes, 0);
  script.reads = false;
  EXPECT_FALSE(session.ReadWaveform(table.data(), 2));
  EXPECT_EQ(script.finishes, 1);
  EXPECT_EQ(session.Stage(), DsoStateArmed);
  session.Close();
  EXPECT_FALSE(session.Arm(DsoCaptureSetup()));
  EXPECT_FALSE(session.Stop());
  EXPECT_EQ(session.ChannelCount(), 0);
}

// The whole cycle against a simulated Tektronix over our VISA stack.
TEST_F(DsoStackSessionTest, ReadsASimulatedTektronixIntoMillivolts) {
  SimScopeOptions options;
  options.channels = 2;
  options.channelsOn = 0x3;
  options.recordLength = 400;
  options.answerBeyondChannels = false;
  SimScope& scope = StartScope(options);
  WriteAliases({"TCPIP::127.0.0.9::INSTR = " + Endpoint(scope)});
  DsoStackSession real;
  DsoOpenSettings settings;
  settings.brand = 8;
  settings.connection.kind = 2;
  int32_t address[4] = {127, 0, 0, 9};
  std::memcpy(settings.connection.ipv4, address, sizeof address);
  ASSERT_TRUE(real.Open(settings)) << real.ErrorText().toStdString();
  EXPECT_EQ(real.ChannelCount(), 2);
  ASSERT_TRUE(real.Arm(DsoCaptureSetup()));
  int stage = DsoStateArmed;
  for (int i = 0; i < 10 && stage != DsoStateTriggered; ++i) stage = real.PollTrigger(false);
  ASSERT_EQ(stage, DsoStateTriggered);
  std::vector<DsoChannelWaveform> table(2);
  for (int capture = 0; capture < 2; ++capture) {
    ASSERT_TRUE(real.ReadWaveform(table.data(), 2));
    for (int channel = 0; channel < 2; ++channel) {
      const DsoChannelWaveform& record = table[size_t(channel)];
      ASSERT_EQ(record.length, 400);
      for (int i = 0; i < 400; i += 37) {
        const int code = simscope::WaveformSample(channel, i);
        const double mv =
            (uint8_t(record.samples[i]) - 128 - record.countOffset) * record.gain + record.levelOffset;
        EXPECT_DOUBLE_EQ(mv, (code - 128) * 4.0) << channel << " " << i;
      }
    }
    ASSERT_TRUE(real.Arm(DsoCaptureSetup()));
  }
  real.Close();
  EXPECT_FALSE(real.IsOpen());
}

}  // namespace
