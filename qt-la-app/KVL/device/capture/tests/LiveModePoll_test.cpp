#include "device/capture/LaCapturePage.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/LiveTestDoubles.h"
#include "device/wfm/WfmDataStore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

// The capture controller's live poll: progress from the run's device
// buffer usage, the throttle of time-stamp reads, and the stop once the
// run is finished.
namespace {

class PollPage : public LaCapturePage {
 public:
  LiveModeThreadHelper* LiveHelper() const override { return helper; }
  void onStopCapture() override { ++stops; }
  LiveModeThreadHelper* helper = nullptr;
  int stops = 0;
};

std::vector<uchar> StreamWithInfo(quint32 word11, bool end) {
  std::vector<uchar> s(size_t(LiveModeThreadHelper::kFwInfoSpacing) + 1024, 0);
  uchar* r = s.data() + LiveModeThreadHelper::kFwInfoSpacing;
  auto put = [&](int w, quint32 v) {
    for (int k = 0; k < 4; ++k) r[4 * w + k] = uchar(v >> (8 * k));
  };
  for (int w = 0; w < 8; ++w) put(w, LiveModeThreadHelper::kMarkerWord);
  put(11, word11);
  put(12, end ? 1 : 0);
  return s;
}

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 20000) return false;
    QThread::msleep(2);
  }
  return true;
}

struct PollCase {
  const char* name;
  quint32 word11;  // write position low, read position high
  int levelBefore;
  int levelAfter;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class LiveModePoll : public ::testing::TestWithParam<PollCase> {};

TEST_P(LiveModePoll, ProgressAndThrottleFollowTheUsage) {
  const PollCase& c = GetParam();
  PollPage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  LiveModeThreadHelper helper;
  page.helper = &helper;
  LiveCaptureSource::Settings settings;
  QueuedLiveSource source(settings);
  source.QueueStream(StreamWithInfo(c.word11, false), 0x200000);
  // The device goes on sending, so the run is not idle.
  source.SetGenerator([] { return std::vector<uchar>(4096, 0); });
  RecordingLiveView view;
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return helper.FirmwareInfo()[0] != 0; }));
  capture.SetLiveThrottleLevel(c.levelBefore);
  QSignalSpy progress(&capture, &XRN_LaCapture::UpdateCaptureProgress);
  capture.checkDataReady_LiveMode();
  ASSERT_EQ(progress.count(), 1);
  EXPECT_EQ(progress.last().at(1).toInt(), 25);
  EXPECT_DOUBLE_EQ(progress.last().at(0).toDouble(), helper.GetBufferUsage());
  EXPECT_EQ(capture.GetLiveThrottleLevel(), c.levelAfter);
  EXPECT_EQ(page.stops, 0);
  helper.Stop();
  helper.Stop();
}

INSTANTIATE_TEST_SUITE_P(Usage, LiveModePoll,
                         ::testing::Values(PollCase{"AlmostEmptyRaises", 0xFFF00010, 4, 5},
                                           PollCase{"AlmostEmptyStopsAtEleven", 0xFFF00010, 11, 11},
                                           PollCase{"LowKeeps", 0x00000064, 7, 7},
                                           PollCase{"MiddleLowers", 0x00000100, 7, 6},
                                           PollCase{"MiddleLowersNotBelowFive", 0x00000100, 5, 5},
                                           PollCase{"FillingSetsFive", 0x00000300, 9, 5},
                                           PollCase{"FullSetsZero", 0x000007AE, 9, 0}),
                         [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });

TEST(LiveModePollEnd, DeviceDoneShowsFullThenFinishedStopsThePageOnce) {
  PollPage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  // Without a run both count as done: the page is told to stop.
  capture.checkDataReady_LiveMode();
  EXPECT_EQ(page.stops, 1);

  PollPage page2;
  XRN_LaCapture capture2(&page2, &store);
  LiveModeThreadHelper helper;
  page2.helper = &helper;
  QueuedLiveSource source{LiveCaptureSource::Settings()};
  source.QueueStream(StreamWithInfo(0x00200010, true), 0x200000);
  std::atomic<bool> more{true};
  source.SetGenerator([&more] { return more.load() ? std::vector<uchar>(4096, 0) : std::vector<uchar>(); });
  RecordingLiveView view;
  ASSERT_TRUE(helper.Start(&store, &view, &source, {}));
  ASSERT_TRUE(WaitFor([&] { return helper.IsDeviceFinished(); }));
  QSignalSpy progress(&capture2, &XRN_LaCapture::UpdateCaptureProgress);
  capture2.checkDataReady_LiveMode();
  ASSERT_EQ(progress.count(), 1);
  EXPECT_EQ(progress.last().at(1).toInt(), 26);  // "Live Recording Full"
  more = false;
  ASSERT_TRUE(WaitFor([&] { return helper.IsLiveFinished(); }));
  capture2.checkDataReady_LiveMode();
  capture2.checkDataReady_LiveMode();
  EXPECT_EQ(page2.stops, 1);
  helper.Stop();
  helper.Stop();
}

}  // namespace
