// A live LA page against the simulated analyzer's live stream through the
// real run library: Go shows "Live Recording", the waveform follows the
// newest data while live play is on and stands still while it is off, and
// Stop drains the run, ends the capture and leaves the store within the
// page's memory depth.
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"

namespace {

class LaPageLive : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim_.Start());
    XRN_LaCapture::newPageIsLive = true;
    page_ = std::make_unique<LaSubWindow>();
    XRN_LaCapture::newPageIsLive = false;
    page_->SlotNumber[0] = int(sim_.Slot());
    page_->SlotCount = 1;
    page_->Capture()->SetCommandSettleMs(0);
    page_->Capture()->ApplyMemoryDepth(1ll << 20);
    // 1 MHz: the counter changes every 16 us, so 1 MiB of records lasts
    // about 1.7 s and the frozen view stays within the kept data.
    page_->Capture()->setSampleRate(1000000);
    page_->RefreshModelId(true);
    page_->resize(1200, 700);
    page_->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { page_.reset(); }

  QProgressBar* progressBar() const { return page_->findChild<QProgressBar*>("pbCaptureProgress"); }
  LaToolBarForm* form() const { return page_->ToolBar()->Form(); }
  WaveformArea* area() const { return page_->Waveform(); }
  qint64 count() const {
    WfmStoreReadLock lock(*area()->DataStore());
    return area()->DataStore()->Count();
  }
  quint64 lastTime() const {
    WfmStoreReadLock lock(*area()->DataStore());
    const WfmDataStore* s = area()->DataStore();
    return s->Count() ? s->TimeStampAt(s->Count() - 1) : 0;
  }
  void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QTemporaryDir home_;
  SimulatedAnalyzerSession sim_;
  std::unique_ptr<LaSubWindow> page_;
};

TEST_F(LaPageLive, GoStreamsFollowsFreezesAndStopDrains) {
  ASSERT_TRUE(page_->Capture()->IsLiveMode());
  click(form()->bnLaStart);
  ASSERT_TRUE(page_->IsCapturing());
  LiveModeThreadHelper* helper = area()->LiveHelper();
  ASSERT_NE(helper, nullptr);
  int finished = 0;
  QObject::connect(helper, &LiveModeThreadHelper::sig_ThFwCvtFinished, page_.get(), [&] { ++finished; });

  const QRegularExpression live("^Live Recording\\.\\.\\. \\(Device Memory - [0-9.]+%\\)$");
  ASSERT_TRUE(WaitFor([&] { return live.match(progressBar()->format()).hasMatch(); }))
      << progressBar()->format().toStdString();
  // Live play on: the view's right edge follows the newest record.
  ASSERT_TRUE(area()->IsLivePlay());
  ASSERT_TRUE(WaitFor([&] { return count() > 1000; }));
  const qint64 start1 = area()->DisplayStart();
  ASSERT_TRUE(WaitFor([&] { return area()->DisplayStart() > start1; }));

  // Live play off: the view stands while the data goes on.
  QPushButton* play = area()->LivePlayButton();
  ASSERT_NE(play, nullptr);
  click(play);
  EXPECT_FALSE(area()->IsLivePlay());
  QCoreApplication::processEvents();
  const qint64 frozen = area()->DisplayStart();
  const quint64 before = lastTime();
  ASSERT_TRUE(WaitFor([&] { return lastTime() > before + 200000000000ull; }));  // 0.2 s more
  EXPECT_EQ(area()->DisplayStart(), frozen);
  // On again: the view jumps to the newest data.
  click(play);
  EXPECT_TRUE(area()->IsLivePlay());
  ASSERT_TRUE(WaitFor([&] { return area()->DisplayStart() > frozen; }));
  EXPECT_GE(area()->DisplayStart() + area()->DisplayWidth(), qint64(before));

  // Once the memory depth is reached the oldest records go.
  ASSERT_TRUE(WaitFor([&] { return count() * 10 > (1ll << 20) - 10; }));
  click(form()->bnLaStop);
  ASSERT_TRUE(WaitFor([&] { return !page_->IsCapturing() && form()->bnLaStart->isVisible(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(progressBar()->format(), "Capture Finished!!");
  EXPECT_FALSE(page_->Capture()->IsRunning());
  EXPECT_FALSE(helper->IsRunning());
  // The controls are back; live play stays visible but off duty.
  for (QPushButton* b : area()->findChildren<QPushButton*>()) {
    if (b == play || !b->isVisible()) continue;
    EXPECT_TRUE(b->isEnabled()) << b->toolTip().toStdString();
  }
  EXPECT_FALSE(play->isEnabled());
  // The store holds the page's memory depth: 1 MiB of 2-byte samples with
  // their 8-byte time stamps.
  const qint64 n = count();
  EXPECT_LE(n * 10, 1ll << 20);
  EXPECT_GT(n * 10, (1ll << 20) - 10);
  // The last sample repeated at the time the stream stopped.
  {
    WfmStoreReadLock lock(*area()->DataStore());
    const WfmDataStore* s = area()->DataStore();
    ASSERT_GE(s->Count(), 2);
    EXPECT_EQ(std::memcmp(s->SampleAt(s->Count() - 1), s->SampleAt(s->Count() - 2), 2), 0);
  }
}

}  // namespace
