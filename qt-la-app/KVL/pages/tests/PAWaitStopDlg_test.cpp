#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "pages/PAWaitStopDlg.h"

namespace {

// The job runs on a thread of its own while exec() keeps the GUI thread in
// the dialog's loop; the dialog ends on the job's stop signal, or when the
// job's thread ends without one.
TEST(PAWaitStopDlgTest, JobRunsOnAWorkerThreadAndEndsTheDialog) {
  const struct {
    const char* name;
    bool emitsStop;
  } cases[] = {{"stop signal", true}, {"thread end only", false}};
  for (const auto& c : cases) {
    PAWaitStopDlg dialog(nullptr);
    QThread* jobThread = nullptr;
    std::atomic<bool> sawLoop{false};
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (dialog.isVisible()) sawLoop = true;
    });
    probe.start(5);
    dialog.SetJob(PAWaitStopDlg::ModeSave, [&] {
      jobThread = QThread::currentThread();
      QThread::msleep(100);
      if (c.emitsStop) QMetaObject::invokeMethod(&dialog, "ForceStop", Qt::QueuedConnection);
      return true;
    });
    dialog.exec();
    EXPECT_NE(jobThread, nullptr) << c.name;
    EXPECT_NE(jobThread, QThread::currentThread()) << c.name;
    EXPECT_TRUE(sawLoop) << c.name;
    EXPECT_TRUE(dialog.Result()) << c.name;
    EXPECT_FALSE(dialog.isVisible()) << c.name;
  }
}

TEST(PAWaitStopDlgTest, ShowsProgressAndCancelsOnlyALoad) {
  PAWaitStopDlg dialog(nullptr);
  std::atomic<int> progress{0};
  std::atomic<bool> cancelled{false};
  dialog.SetCancelHandler([&] { cancelled = true; });
  dialog.SetProgressSource([&] { return progress.load(); });
  dialog.SetJob(PAWaitStopDlg::ModeLoad, [&] {
    progress = 7000;
    while (!cancelled) QThread::msleep(5);
    return false;
  });
  EXPECT_EQ(dialog.findChild<QLabel*>("lbWaitText")->text(), "Waiting...");
  int shownProgress = -1;
  QTimer::singleShot(300, [&] {
    shownProgress = dialog.findChild<QProgressBar*>("pbProgress")->value();
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  dialog.exec();
  EXPECT_EQ(shownProgress, 7000);  // file jobs count to 10000
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(dialog.Result());

  PAWaitStopDlg save(nullptr);
  save.SetCancelHandler([] {});
  save.SetJob(PAWaitStopDlg::ModeSave, [] { return true; });
  EXPECT_EQ(save.findChild<QLabel*>("lbWaitText")->text(), "Please wait...");  // a page-file job keeps it
  EXPECT_TRUE(save.findChild<QPushButton*>("btnCancel")->isHidden());
  save.SetTitleSuffix("- Auto Save");
  EXPECT_EQ(save.windowTitle(), "Processing- Auto Save");
  save.ShowPreparing(nullptr, 3);
  EXPECT_EQ(save.findChild<QLabel*>("lbWaitText")->text(), "Preparing the Protocol Ziziderov...");
}

}  // namespace
