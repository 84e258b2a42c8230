// The LA page's capture road against the simulated analyzer through the real
// run library: Go walks the progress texts and ends with the capture in the
// waveform area, Repeat runs captures in a row until Stop, and an inactive
// page parks its samples in its swap file and gets them back.
#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QReadLocker>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "core/WorkDirectories.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"

namespace {

QByteArray StoreImage(LaSubWindow& page) {
  WfmDataStore* store = page.Waveform()->DataStore();
  QReadLocker lock(&store->lock);
  QByteArray image;
  for (qint64 i = 0; i < store->Count(); ++i) {
    const quint64 t = store->TimeStampAt(i);
    image.append(reinterpret_cast<const char*>(&t), sizeof t);
    image.append(reinterpret_cast<const char*>(store->SampleAt(i)), store->recordBytes);
  }
  return image;
}

class LaPageCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim_.Start());
    page_ = OpenPage();
    // Every state text the status bar showed, in order.
    QObject::connect(page_->Capture(), &XRN_LaCapture::UpdateCaptureProgress, page_.get(), [this] {
      const QString text = progressBar()->format();
      if (texts_.isEmpty() || texts_.last() != text) texts_ << text;
    });
  }
  void TearDown() override { page_.reset(); }
  std::unique_ptr<LaSubWindow> OpenPage() {
    auto page = std::make_unique<LaSubWindow>();
    page->SlotNumber[0] = int(sim_.Slot());
    page->SlotCount = 1;
    page->Capture()->SetCommandSettleMs(0);
    page->Capture()->ApplyMemoryDepth(1ll << 20);
    page->RefreshModelId(true);
    page->resize(1200, 700);
    page->show();
    QCoreApplication::processEvents();
    return page;
  }
  QProgressBar* progressBar() const { return page_->findChild<QProgressBar*>("pbCaptureProgress"); }
  LaToolBarForm* form() const { return page_->ToolBar()->Form(); }
  bool idle() const {
    return !page_->IsCapturing() && !page_->Capture()->IsRunning() && form()->bnLaStart->isVisible();
  }
  void click(QToolButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QTemporaryDir home_;
  SimulatedAnalyzerSession sim_;
  std::unique_ptr<LaSubWindow> page_;
  QStringList texts_;
};

TEST_F(LaPageCapture, GoShowsTheProgressAndThenTheCapture) {
  ASSERT_FALSE(page_->IsDemoMode());
  click(form()->bnLaStart);
  EXPECT_TRUE(page_->IsCapturing());
  EXPECT_TRUE(page_->IsBusy());
  EXPECT_TRUE(form()->bnLaStop->isVisible());
  // A second Go while capturing is ignored.
  page_->onStartCapture();
  EXPECT_EQ(page_->CaptureCount(), 1);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_FALSE(page_->IsBusy());

  EXPECT_EQ(page_->CaptureCount(), 1);
  EXPECT_FALSE(page_->Capture()->IsFwLoadFailed());
  EXPECT_FALSE(texts_.filter(QRegularExpression("^Data Transferring\\.\\.\\. \\d+\\.\\d\\d%$")).isEmpty())
      << texts_.join(" | ").toStdString();
  EXPECT_EQ(progressBar()->format(), "Capture Finished!!");
  EXPECT_EQ(progressBar()->value(), 10000);
  EXPECT_GT(page_->SampleCount(), 0);
  EXPECT_GT(page_->Capture()->GetBytesRead(), 0);
  EXPECT_EQ(page_->Waveform()->LabelCount(), page_->Capture()->GetChannelCount());
  EXPECT_TRUE(page_->Waveform()->isEnabled());
  EXPECT_TRUE(page_->IsModified());

  // A second Go replaces the capture, it does not add to it.
  const qint64 first = page_->SampleCount();
  click(form()->bnLaStart);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_EQ(page_->CaptureCount(), 2);
  EXPECT_EQ(page_->SampleCount(), first) << texts_.join(" | ").toStdString();
}

TEST_F(LaPageCapture, RepeatRunsCapturesUntilStopped) {
  click(form()->bnLaRepeatStart);
  ASSERT_TRUE(WaitFor([&] { return page_->CaptureCount() >= 3; }));
  EXPECT_TRUE(page_->IsRepeating());
  EXPECT_TRUE(form()->bnLaStop->isVisible());
  click(form()->bnLaStop);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_FALSE(page_->IsRepeating());
  const int count = page_->CaptureCount();
  QTest::qWait(300);
  EXPECT_EQ(page_->CaptureCount(), count) << "no capture starts after Stop";
  EXPECT_GT(page_->SampleCount(), 0);
}

TEST_F(LaPageCapture, StopRightAfterGoEndsCleanlyAndGoWorksAgain) {
  click(form()->bnLaStart);
  click(form()->bnLaStop);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_EQ(page_->CaptureCount(), 1);
  // The main window's stop command takes the same road.
  click(form()->bnLaStart);
  emit page_->sig_StopCapture(false);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_EQ(page_->CaptureCount(), 2);
  click(form()->bnLaStart);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_EQ(page_->CaptureCount(), 3);
  EXPECT_EQ(progressBar()->format(), "Capture Finished!!");
  EXPECT_GT(page_->SampleCount(), 0);
}

TEST_F(LaPageCapture, ClosingDuringACaptureAbortsIt) {
  // A deep memory keeps the analyzer capturing while the page closes.
  page_->Capture()->ApplyMemoryDepth(1ll << 30);
  click(form()->bnLaStart);
  ASSERT_TRUE(WaitFor([&] { return page_->Capture()->IsRunning(); }));
  ASSERT_TRUE(sim_.AnalyzerCapturing());
  page_.reset();  // must neither hang nor crash
  EXPECT_FALSE(sim_.AnalyzerCapturing()) << "the closing page stopped its analyzer";
  // The analyzer was left free: a new page on it captures to the end.
  page_ = OpenPage();
  click(form()->bnLaStart);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  EXPECT_EQ(progressBar()->format(), "Capture Finished!!");
  EXPECT_GT(page_->SampleCount(), 0);
}

TEST_F(LaPageCapture, AnInactivePageParksItsSamplesOnlyOnceTheyAreWritten) {
  click(form()->bnLaStart);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  const QByteArray image = StoreImage(*page_);
  ASSERT_FALSE(image.isEmpty());
  page_->Active = true;

  // The temporary folder cannot be created: nothing is written and the
  // samples stay where they are.
  const QString temp = GetWorkTempDirectory();
  ASSERT_TRUE(QDir(temp).removeRecursively());
  {
    QFile blocker(QDir::cleanPath(temp));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(page_->SetPageActive(false, true, false));
  EXPECT_FALSE(page_->IsSwappedOut());
  EXPECT_EQ(StoreImage(*page_), image);
  ASSERT_TRUE(QFile::remove(QDir::cleanPath(temp)));
  GetWorkTempDirectory();

  page_->Active = true;
  EXPECT_TRUE(page_->SetPageActive(false, true, false));
  EXPECT_TRUE(page_->IsSwappedOut());
  EXPECT_EQ(page_->SampleCount(), 0);
  EXPECT_TRUE(page_->SetPageActive(true, true, false));
  EXPECT_FALSE(page_->IsSwappedOut());
  EXPECT_EQ(StoreImage(*page_), image);

  // While the main window runs a file job only the state is recorded.
  EXPECT_FALSE(page_->SetPageActive(false, true, true));
  EXPECT_EQ(StoreImage(*page_), image);
}

}  // namespace
