// Channel activity summaries of the page's store and the POD connection mask.
#include <QSignalSpy>

#include "device/capture/tests/CaptureFixture.h"

namespace {

struct ActivityCase {
  qint64 records;
  int summaries;
};

void PrintTo(const ActivityCase& c, std::ostream* os) { *os << c.records << " records"; }

class ActivityTest : public CaptureFixture, public ::testing::WithParamInterface<ActivityCase> {};

// Channel 0 toggles on every record, channel 1 only within the last block,
// channel 2 stays high.
TEST_P(ActivityTest, OneSummaryPerTenThousandRecords) {
  const ActivityCase& c = GetParam();
  store.SetSampleBits(16);
  for (qint64 i = 0; i < c.records; ++i) {
    const bool lastBlock = i >= (c.records - 1) / 10000 * 10000;
    const uchar sample[2] = {uchar((i & 1) | (lastBlock && (i & 2) ? 2 : 0) | 4), 0};
    store.AppendSample(quint64(i) * 10, sample, 2);
  }
  capture->ComputeChannelActivity();
  ChannelActivityBuffer& a = capture->ActivityBuffer();
  ASSERT_EQ(a.Count(), c.summaries);
  for (int s = 0; s < a.Count(); ++s) {
    EXPECT_EQ(a.firstTimes[s], quint64(s) * 100000);
    const uchar toggled = uchar(a.orBytes[s][0]) & ~uchar(a.andBytes[s][0]);
    EXPECT_EQ(toggled, s == a.Count() - 1 ? 3 : 1) << s;
    EXPECT_EQ(uchar(a.andBytes[s][0]) & 4, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ActivityTest,
                         ::testing::Values(ActivityCase{9999, 0}, ActivityCase{10000, 1},
                                           ActivityCase{25000, 3}));

TEST_F(CaptureFixture, PodConnectMaskFollowsThePods) {
  QSignalSpy spy(capture.get(), &XRN_LaCapture::sig_UpdatePodConnectMask);
  device.podIds[0] = 7;
  device.podIds[1] = 8;
  device.podKind = 1;
  device.podChannels = 16;
  capture->UpdatePodConnectMask();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toULongLong(), 0xFFFFull | 0xFFFFull << 32);
  EXPECT_EQ(spy.last().at(1).toULongLong(), 0u);

  // A POD of kind 4 marks its 32 channels whatever its entries say; the
  // second device of a stack lands in the high mask.
  device.podIds[1] = 0;
  device.podKind = 4;
  int deviceSlots[2] = {3, 4};
  capture->setVMIndex(deviceSlots, 2);
  capture->UpdatePodConnectMask();
  EXPECT_EQ(spy.last().at(0).toULongLong(), 0xFFFFFFFFull);
  EXPECT_EQ(spy.last().at(1).toULongLong(), 0xFFFFFFFFull);
}

TEST(PodConnectMask, WithoutDeviceEveryChannelCounts) {
  CaptureTestPage page;
  WfmDataStore store;
  XRN_LaCapture c(&page, &store);
  QSignalSpy spy(&c, &XRN_LaCapture::sig_UpdatePodConnectMask);
  c.UpdatePodConnectMask();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toULongLong(), ~0ull);
}

}  // namespace
