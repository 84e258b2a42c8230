// A live capture through the real run library and the simulated analyzer's
// live stream: the stream reaches the store as the analyzer's counter, the
// information records stay out of it, and a stop drains the run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QReadLocker>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/LiveTestDoubles.h"
#include "device/wfm/WfmDataStore.h"

namespace {

class LivePage : public LaCapturePage {
 public:
  LiveModeThreadHelper* LiveHelper() const override { return helper; }
  void onStopCapture() override { ++stops; }
  LiveModeThreadHelper* helper = nullptr;
  int stops = 0;
};

class SimulatedAnalyzerLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.CanCapture());
  }
  SimulatedAnalyzerSession sim;
};

TEST_F(SimulatedAnalyzerLive, StreamReachesTheStoreAndDrains) {
  LivePage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture::newPageIsLive = true;
  XRN_LaCapture capture(&page, &store);
  XRN_LaCapture::newPageIsLive = false;
  capture.SetCommandSettleMs(0);
  int slotIndex = int(sim.Slot());
  capture.setVMIndex(&slotIndex, 1);
  capture.setSampleRate(10000000);
  ASSERT_TRUE(capture.IsLiveMode());
  LiveModeThreadHelper helper;
  page.helper = &helper;
  RecordingLiveView view;
  view.store = &store;
  std::atomic<int> finished{0};
  QObject::connect(&helper, &LiveModeThreadHelper::sig_ThFwCvtFinished, [&] { ++finished; });
  QSignalSpy progress(&capture, &XRN_LaCapture::UpdateCaptureProgress);
  capture.BeginCapture();
  ASSERT_TRUE(capture.IsRunning());
  ASSERT_TRUE(helper.Start(&store, &view, &capture, {}));
  // Half a second of a 10 MHz counter, and the poll shows it live.
  WaitFor([&] { return view.lastCount.load() > 2000; });
  ASSERT_GT(view.lastCount.load(), 2000);
  WaitFor([&] { return !progress.isEmpty(); });
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last().at(1).toInt(), 25);
  helper.Stop();
  QElapsedTimer t;
  t.start();
  while (finished.load() == 0 && t.elapsed() < 20000) QThread::msleep(5);
  ASSERT_EQ(finished.load(), 1);
  capture.StopLiveThread();
  EXPECT_FALSE(capture.IsRunning());
  // The counter: channel c toggles every 2^(c + 4) samples of 100 ns.
  QReadLocker locker(&store.lock);
  ASSERT_GT(store.Count(), 100);
  for (qint64 i = 1; i + 1 < store.Count(); ++i) {
    const quint64 time = store.TimeStampAt(i);
    // A chunk without a change ends on a record of the held value at the
    // time after it; when the next chunk changes right there, that record
    // holds for no time at all.
    if (store.TimeStampAt(i + 1) == time) continue;
    const quint64 sample = time / 100000;
    const uchar* s = store.SampleAt(i);
    const quint64 value = quint64(s[0]) | quint64(s[1]) << 8;
    ASSERT_EQ(value, (sample >> 4) & 0xFFFF) << "record " << i << " at " << time;
  }
}

}  // namespace
