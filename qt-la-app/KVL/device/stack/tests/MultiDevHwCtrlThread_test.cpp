// The stack check's worker against two simulated analyzers and their MCX
// cables: what each one reports on Clk-In and Trig-In, and that both go back
// to the idle protocol and free their slots.
#include "device/stack/MultiDevHwCtrlThread.h"

#include "SimulatedAnalyzerSession.h"
#include "device/DeviceDiscovery.h"

#include <QTest>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kA = int32_t(MultiDevHwCtrlThread::kSignatureBase);

struct Cabling {
  const char* mode;
  StackDetectRecord second;  // what analyzer B reports
};

class StackThreadTest : public ::testing::TestWithParam<Cabling> {};

TEST_P(StackThreadTest, AnalyzerBSeesWhatTheCablesCarry) {
  SimulatedAnalyzerSession session;
  session.SetVariable("ZQ_SIMULATED_ANALYZERS", "2");
  session.SetVariable("ZQ_SIM_STACK", GetParam().mode);
  ASSERT_TRUE(session.Start(false));
  ASSERT_GE(QueryDeviceCount(), 2);

  // Analyzer A is the simulator's first ("SIM222-0"), whatever place the
  // device list gives it.
  int indexA = -1;
  for (int i = 0; i < 2; ++i) {
    DeviceModelInfo info{};
    ASSERT_TRUE(GetDeviceModelInfo(i, &info, 1));
    if (QByteArray(info.serialNumber).endsWith("-0")) indexA = i;
  }
  ASSERT_GE(indexA, 0);
  MultiDevHwCtrlThread thread;
  thread.AddDevice(indexA, 0);
  thread.AddDevice(1 - indexA, 1);
  thread.SetPaused(false);
  thread.start();
  StackDetectRecord a, b;
  const auto read = [&] {
    return thread.TryReadRecord(0, &a) && thread.TryReadRecord(1, &b) && a.valid && b.valid;
  };
  ASSERT_TRUE(QTest::qWaitFor(read, 20000));
  EXPECT_EQ(a.clockSource, 0) << "A's inputs are not cabled";
  EXPECT_EQ(a.triggerSource, 0);
  EXPECT_EQ(b.clockSource, GetParam().second.clockSource);
  EXPECT_EQ(b.triggerSource, GetParam().second.triggerSource);

  thread.Abort();
  ASSERT_TRUE(thread.wait(20000));
  EXPECT_TRUE(thread.IsFinished());
  for (int slot = 0; slot < kDeviceSlotCount; ++slot) EXPECT_EQ(DeviceSlotInUse[slot], 0) << slot;
}

const Cabling kCablings[] = {
    {"A>B", {1, kA, kA}},
    {"A>B,no-trig", {1, kA, 0}},
    {"A>B,wrong", {1, 0x5A5A5A5A, kA}},
    {"none", {1, 0, 0}},
};

std::string CablingName(const ::testing::TestParamInfo<Cabling>& info) {
  const char* names[] = {"AtoB", "NoTriggerCable", "WrongClock", "NoCables"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Cables, StackThreadTest, ::testing::ValuesIn(kCablings), CablingName);

TEST(StackThread, SignatureBlock) {
  uint8_t block[60];
  std::memset(block, 0xFF, sizeof block);
  MultiDevHwCtrlThread::FillSignatureBlock(block, 0x41424345);
  EXPECT_EQ(block[48], 10);
  const uint8_t sig[4] = {0x41, 0x42, 0x43, 0x45};
  EXPECT_EQ(std::memcmp(block + 52, sig, 4), 0);
  EXPECT_EQ(std::memcmp(block + 56, sig, 4), 0);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST(StackThread, AThreadNeverStartedEndsAtOnce) {
  MultiDevHwCtrlThread thread;
  thread.AddDevice(0, 0);
  thread.Abort();
  EXPECT_FALSE(thread.isRunning());
}

}  // namespace
