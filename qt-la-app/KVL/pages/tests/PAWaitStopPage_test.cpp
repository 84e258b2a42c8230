#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

#include "pages/PAWaitCapture.h"
#include "pages/PAWaitStopDlg.h"
#include "pages/PAWaitStopThread.h"

namespace {

// A page stopping its capture, with figures the test sets.
struct FakeCapture : PAWaitCapture {
  bool HasCaptureWorker() const override { return hasWorker; }
  bool IsCaptureRunning() const override { return running; }
  bool DecodingFollows() const override { return decoding; }
  bool HasNoWaveformToDecode() const override { return noWaveform; }
  int GetProgressPercent() const override { return progress; }
  int GetDevicePendingPercent() const override { return pending; }
  bool IsTransferPhase() const override { return transfer; }
  int GetTransferProgress() const override { return transferProgress; }
  QString GetStateText() const override { return QStringLiteral("Uploading"); }
  int GetWaveformConvertPercent() const override { return convert; }
  void AbortUiUpdate() override { aborted = true; }
  void RequestStatusBarUpdate() override { ++statusUpdates; }

  std::atomic<bool> hasWorker{true}, running{true}, decoding{false}, noWaveform{true}, transfer{false};
  std::atomic<int> progress{100}, pending{0}, transferProgress{0}, convert{0}, statusUpdates{0};
  std::atomic<bool> aborted{false};
};

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

QProgressBar* Bar(PAWaitStopDlg& d) { return d.findChild<QProgressBar*>("pbProgress"); }
QPushButton* Cancel(PAWaitStopDlg& d) { return d.findChild<QPushButton*>("btnCancel"); }

TEST(PAWaitStopPage, ProgressFigures) {
  struct Case {
    bool waitForDevice, decoding, transfer, first;
    int pending, progress, transferProgress, convert;
    int expected;
    bool firstAfter;
  } const cases[] = {
      {true, false, false, true, 0, 40, 0, 0, 50, false},   // first poll: (100 - 0) / 2
      {true, false, false, false, 30, 40, 0, 0, 35, true},  // device still pending
      {true, true, false, false, 0, 40, 0, 0, 40, false},   // (100 - 40) / 4 + 25
      {true, false, false, false, 0, 40, 0, 0, 55, false},  // (100 - 40) / 2 + 25
      {false, false, true, false, 0, 40, 77, 0, 77, false},
      {false, false, false, false, 0, 40, 0, 0, 60, false},
      {false, true, false, false, 0, 40, 0, 55, 35, false},  // (100 - 40) / 2 + 55 / 10
  };
  for (const auto& c : cases) {
    FakeCapture page;
    page.pending = c.pending;
    page.progress = c.progress;
    page.transfer = c.transfer;
    page.transferProgress = c.transferProgress;
    page.convert = c.convert;
    bool first = c.first;
    EXPECT_EQ(PAWaitStopThread::CaptureProgress(page, c.waitForDevice, c.decoding, &first), c.expected)
        << c.waitForDevice << c.decoding << c.transfer << " " << c.pending;
    EXPECT_EQ(first, c.firstAfter);
  }
}

TEST(PAWaitStopPage, NoCaptureWorkerNoDialog) {
  FakeCapture page;
  page.hasWorker = false;
  PAWaitStopDlg dialog(&page, nullptr, false);
  bool shown = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] { shown = shown || dialog.isVisible(); });
  probe.start(1);
  EXPECT_EQ(dialog.exec(), 0);
  EXPECT_FALSE(shown);
}

// Without decoding to follow the bar is hidden; Cancel (a click or
// Escape) ends the wait at the next poll and stops the display update.
TEST(PAWaitStopPage, CancelWithoutDecoding) {
  for (bool escape : {false, true}) {
    FakeCapture page;
    PAWaitStopDlg dialog(&page, nullptr, false);
    bool barHidden = false, cancelShown = false;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible() && page.statusUpdates > 0; }));
      barHidden = Bar(dialog)->isHidden();
      cancelShown = Cancel(dialog)->isVisible();
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(Cancel(dialog), Qt::LeftButton);
    });
    dialog.exec();
    EXPECT_TRUE(barHidden);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(dialog.Cancelled()) << escape;
    EXPECT_TRUE(page.aborted) << escape;
    EXPECT_TRUE(dialog.WorkerEnded());
    EXPECT_FALSE(dialog.isVisible());
  }
}

// With decoding to follow the bar shows the wind-down, then the decoding;
// once the capture has ended the dialog waits for the decoding, which ends
// it, or for Cancel, which ends the wait at once.
TEST(PAWaitStopPage, WaitsForTheDecoding) {
  for (bool cancel : {false, true}) {
    FakeCapture page;
    page.decoding = true;
    page.noWaveform = false;
    page.progress = 40;
    page.convert = 55;
    PAWaitStopDlg dialog(&page, nullptr, false);
    int windDown = -1, decodingShown = -1;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(WaitUntil([&] { return Bar(dialog)->value() == 35; }));
      windDown = Bar(dialog)->value();
      page.running = false;
      dialog.DecodeProcess(0.25, 1);
      decodingShown = Bar(dialog)->value();
      // Cancel comes back while the decoding is awaited.
      ASSERT_TRUE(WaitUntil([&] { return Cancel(dialog)->isVisible(); }));
      if (cancel)
        QTest::mouseClick(Cancel(dialog), Qt::LeftButton);
      else
        dialog.DecodeProcess(1.0, 6);
    });
    dialog.exec();
    EXPECT_EQ(windDown, 35);
    EXPECT_EQ(decodingShown, 85);
    EXPECT_EQ(dialog.Cancelled(), cancel);
    EXPECT_FALSE(page.aborted);  // the capture had ended
    EXPECT_FALSE(Cancel(dialog)->isVisible());
    if (!cancel) {
      EXPECT_EQ(Bar(dialog)->value(), 100);
    }
  }
}

TEST(PAWaitStopPage, FileProgressTimerStopsAtTheEnd) {
  PAWaitStopDlg dialog(nullptr);
  std::atomic<int> progress{0};
  dialog.SetProgressSource([&] { return progress.load(); });
  dialog.OnMainWndStartFileProc(false, "/data/captures/a-long-folder-name/another-one/capture.kwf");
  auto* timer = dialog.findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Bar(dialog)->maximum(), 10000);
  EXPECT_TRUE(dialog.findChild<QLabel*>("lbWaitText")->text().startsWith("Saving: "));
  for (int v : {0, 5000, 9999}) {
    progress = v;
    dialog.OnProgressUpdateTimer();
    EXPECT_TRUE(timer->isActive()) << v;
    EXPECT_EQ(Bar(dialog)->value(), v);
  }
  progress = 10000;
  dialog.OnProgressUpdateTimer();
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Bar(dialog)->value(), 10000);
  dialog.OnSetMsg2("second line");
  EXPECT_EQ(dialog.findChild<QLabel*>("lbWaitText2")->text(), "second line");
  dialog.SetTitleSuffix(" - Save CSV file");
  EXPECT_EQ(dialog.windowTitle(), "Processing - Save CSV file");
  dialog.SetTitle("Export");
  EXPECT_EQ(dialog.windowTitle(), "Export");
}

// A job that does not end is waited for only so long, reported, and left
// to end on its own.
TEST(PAWaitStopPage, WorkerThatDoesNotEndIsReported) {
  PAWaitStopDlg dialog(nullptr);
  dialog.SetWorkerWaitLimit(50);
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  dialog.SetJob(PAWaitStopDlg::ModeSave, [&dialog, release, ended] {
    QMetaObject::invokeMethod(&dialog, "ForceStop", Qt::QueuedConnection);
    while (!*release) QThread::msleep(1);
    *ended = true;
    return true;
  });
  dialog.exec();
  EXPECT_FALSE(dialog.WorkerEnded());
  *release = true;
  EXPECT_TRUE(WaitUntil([&] { return ended->load(); }));
}

}  // namespace
