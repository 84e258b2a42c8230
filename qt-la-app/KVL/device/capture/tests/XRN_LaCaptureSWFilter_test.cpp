#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "device/capture/tests/CaptureFixture.h"

namespace {

TEST_F(CaptureFixture, SoftwareFilterWidthFollowsTheUnit) {
  capture->setSampleRate(100000000);
  EXPECT_DOUBLE_EQ(capture->SWFilterWidthPs(0, 3), 30000);
  EXPECT_DOUBLE_EQ(capture->SWFilterWidthPs(0, 2), 20000);
  EXPECT_DOUBLE_EQ(capture->SWFilterWidthPs(1, 0.5), 5e8);
  EXPECT_DOUBLE_EQ(capture->SWFilterWidthPs(2, 3), 3e6);
  EXPECT_DOUBLE_EQ(capture->SWFilterWidthPs(3, 2.5), 2500);
}

// A capture with a 2 ns pulse on channel 0 at 10 ns.
void Capture(WfmDataStore& store) {
  store.Clear();
  store.SetSampleBits(16);
  for (int i = 0; i < 40; ++i) {
    const uchar bytes[2] = {uchar(i >= 10 && i < 12 ? 1 : 0), 0};
    store.AppendSample(quint64(i) * 1000, bytes, 2);
  }
}

TEST_F(CaptureFixture, SoftwareFilterRunsOverTheStoreAndReportsItsEnd) {
  Capture(store);
  QSignalSpy display(capture.get(), &XRN_LaCapture::sig_SWFilterDisplayUpdate);
  QSignalSpy progress(capture.get(), &XRN_LaCapture::sig_UpdateWFTConvertProgress);
  quint8 enables[XRN_LaCapture::kSwFilterChannels] = {};
  enables[0] = 1;
  // Data the filter has not seen yet keep their raw blocks on the first run.
  capture->ApplySWFilterSetting(enables, 3, 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !capture->IsSWFilterRunning(); }, 5000));
  ASSERT_EQ(display.count(), 1);
  EXPECT_EQ(display[0][0].toString(), "5 ns");
  EXPECT_EQ(store.ReadBit(10, 0), 0);
  EXPECT_EQ(store.Count(), 40);
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.first()[1].toInt(), 17);
  EXPECT_EQ(progress.last()[1].toInt(), 21);
  // A new capture runs through the filter again.
  capture->StartConversion();
  Capture(store);
  capture->on_UpdateSWFilter();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !capture->IsSWFilterRunning(); }, 5000));
  EXPECT_EQ(store.ReadBit(10, 0), 0);
  // Switching the filter off brings the captured pulse back.
  enables[0] = 0;
  capture->ApplySWFilterSetting(enables, 3, 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !capture->IsSWFilterRunning(); }, 5000));
  EXPECT_EQ(store.ReadBit(10, 0), 1);
  EXPECT_EQ(display.last()[0].toString(), "0");
  EXPECT_EQ(progress.last()[1].toInt(), 22);
}

TEST(SoftwareFilterSetting, AnyEnableByteTurnsTheCheckOn) {
  quint8 flags[128] = {};
  EXPECT_FALSE(XRN_LaCapture::onCheckSWFilterSetting(flags));
  EXPECT_FALSE(XRN_LaCapture::onCheckSWFilterSetting(nullptr));
  for (int at : {0, 1, 127}) {
    quint8 one[128] = {};
    one[at] = 1;
    EXPECT_TRUE(XRN_LaCapture::onCheckSWFilterSetting(one)) << at;
  }
}

// A width of 0 leaves the filter off even with channels enabled.
TEST_F(CaptureFixture, SoftwareFilterOfWidthZeroIsOff) {
  QSignalSpy display(capture.get(), &XRN_LaCapture::sig_SWFilterDisplayUpdate);
  quint8 enables[XRN_LaCapture::kSwFilterChannels] = {};
  enables[0] = enables[5] = 1;
  capture->onSWFilterUpdate(enables, 3, 0);
  EXPECT_FALSE(capture->IsSWFilterActive());
  ASSERT_EQ(display.count(), 1);
  EXPECT_EQ(display[0][0].toString(), "0");
}

}  // namespace
