#include "device/capture/DeviceCapabilities.h"
#include "device/DeviceApi.h"

#include <map>

#include <gtest/gtest.h>

namespace {

// A device library that answers the items in `answers` and refuses the rest.
std::map<int, int> answers;
bool FakeGetInfo(int32_t, int32_t item, void* buffer) {
  auto it = answers.find(item);
  if (it == answers.end()) return false;
  if (item == 10) {
    *static_cast<int*>(buffer) =
        answers.count(-10) && *static_cast<int*>(buffer) != answers[-10] ? 0 : it->second;
  } else {
    *static_cast<int*>(buffer) = it->second;
  }
  return true;
}

class DeviceCapabilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DeviceApi::table.paGetInfo;
    DeviceApi::table.paGetInfo = &FakeGetInfo;
    answers.clear();
    SetMaxSampleWordBits(256);
  }
  void TearDown() override {
    DeviceApi::table.paGetInfo = saved_;
    SetMaxSampleWordBits(256);
  }
  bool (*saved_)(int32_t, int32_t, void*) = nullptr;
};

TEST_F(DeviceCapabilitiesTest, QueriesFallBackWhenTheLibraryDoesNotAnswer) {
  EXPECT_EQ(GetPodCount(0), 2);
  EXPECT_EQ(GetPodWidth(0), 32);
  EXPECT_EQ(GetDeviceMemorySize(0), 4194304000LL);
  EXPECT_EQ(GetMaxSampleRate(0), 2400000000LL);
  EXPECT_EQ(QueryModelCode(0, 0), -200);
  EXPECT_EQ(QueryModelCode(0, 221), 221);
  answers = {{6, 4}, {7, 16}, {8, 4001}, {9, 50}, {18, 330}};
  EXPECT_EQ(GetPodCount(0), 4);
  EXPECT_EQ(GetPodWidth(0), 16);
  EXPECT_EQ(GetDeviceMemorySize(0), 4194304000LL) << "4001 MiB and more";
  answers[8] = 4000;
  EXPECT_EQ(GetDeviceMemorySize(0), 4000LL * 1048576);
  EXPECT_EQ(GetMaxSampleRate(0), 5000000000LL);
  EXPECT_EQ(QueryModelCode(0, 0), 330);
}

TEST_F(DeviceCapabilitiesTest, ChannelLimitsAtARate) {
  struct Case {
    std::map<int, int> answers;
    int kind;
    quint64 rate;
    int max, min;
  };
  const Case cases[] = {
      {{}, 0, 100000000, 64, 16},
      {{}, 0, 2000000000, 32, 16},
      {{}, 0, 4800000000ULL, 16, 16},
      {{{10, 32}, {25, 0}}, 0, 1000000000, 32, 16},
      {{{10, 32}, {25, 1}}, 0, 1000000000, 64, 16},
      {{{10, -24}, {25, 0}}, 0, 1000000000, 24, 24},
      {{{10, 16}, {25, 0}}, 21, 2400000000ULL, 16, 8},
      {{{10, 16}, {25, 0}}, 21, 1000000000, 16, 16},
      {{{10, 0}, {25, 0}}, 0, 4000000000ULL, 16, 16},
      // The key the device receives: 2500 passes unchanged (answers only it).
      {{{10, 40}, {-10, 2500}, {25, 0}}, 0, 2500000000ULL, 40, 16},
      {{{10, 40}, {-10, 2000}, {25, 0}}, 0, 2000000000ULL, 40, 16},
  };
  for (const Case& c : cases) {
    answers = c.answers;
    int max = 0, min = 0;
    GetSampleRateChannelLimits(0, c.kind, c.rate, &max, &min);
    EXPECT_EQ(max, c.max) << c.rate << " kind " << c.kind;
    EXPECT_EQ(min, c.min) << c.rate << " kind " << c.kind;
  }
}

TEST_F(DeviceCapabilitiesTest, ChannelWidthLists) {
  QList<int> widths, extra;
  EXPECT_FALSE(BuildChannelWidthList(100000000, &widths, 0, -1, 200, nullptr, false));
  EXPECT_EQ(widths, (QList<int>{32, 96, 224}));
  EXPECT_TRUE(BuildChannelWidthList(1000000000, &widths, 0, -1, 221, &extra, false));
  EXPECT_EQ(widths, (QList<int>{32, 64}));
  EXPECT_EQ(extra, (QList<int>{16, 32}));
  EXPECT_TRUE(BuildChannelWidthList(1000000000, &widths, 2, -1, -275, nullptr, true));
  EXPECT_EQ(widths, (QList<int>{48, 128}));
  // A limit ends the ladder at the limit.
  BuildChannelWidthList(100000000, &widths, 0, 64, 200, nullptr, false);
  EXPECT_EQ(widths, (QList<int>{32, 64}));
  // A protocol kind with its overhead, at factor 4: small widths still count.
  BuildChannelWidthList(1000000000, &widths, 9, -1, 200, nullptr, false);
  EXPECT_EQ(widths, (QList<int>{16, 48}));
  SetMaxSampleWordBits(16);
  BuildChannelWidthList(100000000, &widths, 0, -1, 200, nullptr, false);
  EXPECT_TRUE(widths.isEmpty());

  EXPECT_EQ(GetChannelWidthModeCode(1000000000, 64, 0, 221, false), 30);
  EXPECT_EQ(GetChannelWidthModeCode(1000000000, 32, 0, 221, false), 14);
  EXPECT_EQ(GetChannelWidthModeCode(1000000000, 32, 5, 221, false), -1);
  EXPECT_EQ(GetChannelWidthModeCode(1000000000, 32, 0, 200, false), -1);
  EXPECT_EQ(GetSampleWordBits(1000000000, true, 0, 226, false), 72);
  EXPECT_EQ(GetSampleWordBits(100000000, true, 0, 226, false), 64);
  EXPECT_EQ(SampleRateFactor(300000000), 1);
  EXPECT_EQ(SampleRateFactor(2400000000ULL), 8);
  EXPECT_EQ(ChannelCountAtSampleRate(2000000000, true), 32);
  EXPECT_EQ(ChannelCountAtSampleRate(2000000000, false), 0);
}

TEST(DeviceCapabilitiesTriggers, SupportNeedsTheFirmwareId) {
  EXPECT_TRUE(IsTriggerTypeSupported({}, 0));
  EXPECT_TRUE(IsTriggerTypeSupported({}, 7));
  EXPECT_FALSE(IsTriggerTypeSupported({}, 4));
  EXPECT_TRUE(IsTriggerTypeSupported({400}, 4));
  EXPECT_TRUE(IsTriggerTypeSupported({600}, 9));
  EXPECT_TRUE(IsTriggerTypeSupported({0x210060E}, 52));
  EXPECT_FALSE(IsTriggerTypeSupported({0x210060E}, 51));
  EXPECT_FALSE(IsTriggerTypeSupported({0}, 37));
  EXPECT_FALSE(IsTriggerTypeSupported({600}, 53));
  EXPECT_FALSE(IsTriggerTypeSupported({600}, -1));
}

TEST(DeviceCapabilitiesBlocks, CaptureBlockSizes) {
  EXPECT_EQ(ComputeCaptureBlockSize(100000000, 850, 16), 256);
  EXPECT_EQ(ComputeCaptureBlockSize(100000000, 0x210060E, 0), 128);
  EXPECT_EQ(ComputeCaptureBlockSize(100000000, 0x310060E, 4), 256);
  for (quint64 rate : {100000000ULL, 500000000ULL, 1000000000ULL, 4000000000ULL}) {
    for (int id : {310, 600, 730}) {
      const int size = ComputeCaptureBlockSize(rate, id, 16);
      EXPECT_GT(size, 0) << rate << " " << id;
      EXPECT_EQ(size & (size - 1), 0) << "a power of two: " << size;
    }
  }
}

}  // namespace
