#include "la/page/LaSubWindow.h"

#include "device/wfm/WfmDataStore.h"
#include "la/files/LaFileConvertThread.h"
#include "la/files/PGVExpWizard.h"
#include "la/toolbar/LaToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// A page inside a stand-in main window (the page's messages go to the
// window named "KVLMainWindow"), with a private HOME for the recent list.
class SaveDgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qgetenv("HOME");
    qputenv("HOME", dir_.path().toUtf8());
    window_.setAccessibleName("KVLMainWindow");
    window_.resize(1200, 800);
    page_ = new LaSubWindow(&window_);
    page_->resize(1200, 800);
  }
  void TearDown() override { qputenv("HOME", home_); }

  QStringList Hints() const {
    QStringList texts;
    for (QLabel* l : window_.findChildren<QLabel*>())
      if (l->parentWidget() && l->parentWidget()->inherits("HintMsgWidget")) texts << l->text();
    return texts;
  }
  // Drives the wizard when it opens: model row, file name, Next, Finish.
  void AnswerWizard(int modelRow, const QString& name) {
    QTimer::singleShot(0, [=] {
      auto* w = qobject_cast<PGVExpWizard*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      w->findChild<QComboBox*>("cbModel")->setCurrentIndex(modelRow);
      w->findChild<QComboBox*>("cbFileDir")->setCurrentText(name);
      QTest::mouseClick(w->findChild<QPushButton*>("bnNext"), Qt::LeftButton);
      QTest::mouseClick(w->findChild<QPushButton*>("bnNext"), Qt::LeftButton);
    });
  }
  QMessageBox* WaitForBox(const char* name) {
    QMessageBox* box = nullptr;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (box = page_->findChild<QMessageBox*>(name)) != nullptr; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page_->IsExporting(); }, 20000));
    return box;
  }

  QTemporaryDir dir_;
  QByteArray home_;
  QWidget window_;
  LaSubWindow* page_;
};

TEST_F(SaveDgTest, RefusesAnEmptyWaveformAndAZeroRate) {
  page_->on_SaveDGclicked();
  EXPECT_TRUE(Hints().contains("Waveform is empty!"));
  page_->GenerateDemoCapture(2000, 3);
  page_->SampleRateHz = 0;
  page_->on_SaveDGclicked();
  EXPECT_TRUE(Hints().contains("Sample Rate can't be Zero!"));
}

TEST_F(SaveDgTest, ToolBarCommandWritesThePatternFileAndShowsTheSummary) {
  page_->GenerateDemoCapture(4000, 7);
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"out", "out.DGV"}, {"keep.DGV", "keep.DGV"}, {"low.dgv", "low.dgv.DGV"}};
  for (const auto& c : cases) {
    AnswerWizard(5, dir_.filePath(c.typed));
    page_->ToolBar()->findChild<QToolButton*>("bnSaveAsPGV")->click();
    QMessageBox* box = WaitForBox("mbConvertFinished");
    ASSERT_NE(box, nullptr);
    const QString text = box->text();
    EXPECT_TRUE(text.startsWith("File Convert Finished")) << text.toStdString();
    EXPECT_TRUE(text.contains("Source Waveform Infomation"));
    EXPECT_TRUE(text.contains("Converted Waveform Infomation"));
    EXPECT_TRUE(text.contains("Covertion ratio: 100%")) << text.toStdString();
    box->close();
    QFile file(dir_.filePath(c.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("INPUTS DG_CMD:-2,DG_PARA:-1,Data[7..0]:7..0;\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n;"));
    EXPECT_EQ(page_->findChild<QProgressBar*>("pbCaptureProgress")->format(), "File Save Finished!!");
  }
}

TEST_F(SaveDgTest, AFileThatCannotBeWrittenIsShownAsAFailure) {
  page_->GenerateDemoCapture(4000, 7);
  const QString path = dir_.filePath("missing/folder/x.PGV");
  AnswerWizard(0, path);
  page_->on_SaveDGclicked();
  QMessageBox* box = WaitForBox("mbConvertFailed");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(path));
  EXPECT_EQ(page_->findChild<QMessageBox*>("mbConvertFinished"), nullptr);
  EXPECT_EQ(page_->findChild<QProgressBar*>("pbCaptureProgress")->format(), "File Save Failed!!");
}

TEST(LaFileConvertThread, StopMidWayLeavesACompleteShorterFile) {
  QTemporaryDir dir;
  WfmDataStore store;
  store.Create();
  store.SetSampleBits(8);
  // 100000 runs of 1000 periods each: far more than the test waits for.
  for (int i = 0; i <= 100000; ++i) {
    const uchar v = uchar(i & 1);
    store.AppendSample(quint64(i) * 10000000, &v, 1);
  }
  DG_EXPORT_OPTION o;
  o.workFrequency = 100000000;
  o.channelCount = 8;
  std::atomic<bool> abortFlag{false};
  const QString path = dir.filePath("s.PGV");
  LaFileConvertThread thread(LaFileConvertThread::kPgVector, path, &store, o, {}, &abortFlag);
  QSignalSpy progress(&thread, &LaFileConvertThread::sig_UpdateSaveProgress);
  QSignalSpy info(&thread, &LaFileConvertThread::sig_UpdateCvtInfo);
  thread.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return thread.Progress() > 0; }, 20000));
  abortFlag = true;
  ASSERT_TRUE(thread.wait(60000));
  QCoreApplication::processEvents();
  ASSERT_EQ(info.count(), 1);
  EXPECT_LT(info[0][3].toULongLong(), 100000u);
  EXPECT_EQ(info[0][2].toULongLong(), 0u);
  EXPECT_EQ(progress.last()[1].toInt(), LaFileConvertThread::kFinished);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.endsWith("\n;"));
  EXPECT_LT(bytes.count('\n'), 100000 * 1000);
}
}  // namespace
