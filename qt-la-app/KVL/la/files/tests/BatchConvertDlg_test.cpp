#include "la/files/BatchConvertDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "core/ProgramConfig.h"
#include "core/ViewerMode.h"
#include "decode/DecoderRegistry.h"
#include "la/files/BatchConvertThread.h"
#include "la/files/tests/LawFixtures.h"

namespace {

class BatchConvertDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramConfigFolder(program_.path());
    UsePlugins(true);
  }
  void TearDown() override {
    BatchConvertThread::SetLegacyConverter(nullptr);
    ClearDecoderRegistry();
    SetDecoderPluginFolder(QString());
    SetProgramConfigFolder(QString());
  }
  void UsePlugins(bool installed) {
    ClearDecoderRegistry();
    SetDecoderPluginFolder(installed ? qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/"
                                     : empty_.path() + "/");
  }
  template <typename T>
  static T* Child(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Starts the run and returns the finish box's title and text.
  QStringList StartAndReadFinishBox(BatchConvertDlg& dialog, const std::function<void()>& whileBusy = {}) {
    QStringList box;
    WhenModalShown(
        [&](QWidget* modal) {
          if (auto* m = qobject_cast<QMessageBox*>(modal)) box << m->windowTitle() << m->text();
          modal->close();
        },
        6000);
    QTest::mouseClick(Child<QPushButton>(&dialog, "bnOK"), Qt::LeftButton);
    if (whileBusy) whileBusy();
    EXPECT_TRUE(WaitFor([&] { return box.size() == 2; }));
    EXPECT_FALSE(dialog.IsBusy());
    return box;
  }

  ProgramFolder program_;
  TempDir empty_;
  TempDir out_;
};

TEST(BatchConvertThread, ReportBaseAndSeparator) {
  const struct {
    const char* path;
    const char* base;
  } bases[] = {{"/in/cap1.KWF", "cap1."},
               {"/data.old/cap", "cap"},
               {"C:\\in\\cap1.KWF", "cap1."},
               {"/in/a.b.KWF", "a.b."}};
  for (const auto& b : bases) EXPECT_EQ(BatchConvertThread::ReportBase(b.path), b.base) << b.path;
  EXPECT_EQ(BatchConvertThread::SeparatorText("//========%FileName%", "/in/cap1.law"),
            "//========/in/cap1.law");
  EXPECT_EQ(BatchConvertThread::SeparatorText("\\n--%FileName%\\n", "x"), "\n--x\n");
  EXPECT_EQ(BatchConvertThread::SeparatorText("%filename%", "x"), "%filename%");
}

TEST_F(BatchConvertDlgTest, ViewerModeWhileTheDialogExists) {
  SetViewerMode(false);
  {
    BatchConvertDlg dialog;
    EXPECT_TRUE(IsViewerMode());
    EXPECT_EQ(dialog.windowTitle(), "Batch Report Save Dialog");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "bnStop")->isVisibleTo(&dialog));
  }
  EXPECT_FALSE(IsViewerMode());
}

TEST_F(BatchConvertDlgTest, EmptyListFinishesAtOnce) {
  BatchConvertDlg dialog;
  dialog.show();
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText(out_.path());
  const QStringList box = StartAndReadFinishBox(dialog);
  EXPECT_EQ(box, (QStringList{"Finish", "Conversion Finished!!"}));
  EXPECT_TRUE(
      WaitFor([&] { return Child<QProgressBar>(&dialog, "pbProgress")->format() == "File 0/0 -Finished!"; }));
}

TEST_F(BatchConvertDlgTest, NoPluginsIsAnInternalError) {
  UsePlugins(false);
  BatchConvertDlg dialog;
  dialog.show();
  dialog.AddCaptures({out_.file("a.KWF")});
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText(out_.path());
  const QStringList box = StartAndReadFinishBox(dialog);
  EXPECT_EQ(box, (QStringList{"Error While Saving Reports...", "Internal Error\n"}));
}

TEST_F(BatchConvertDlgTest, UnreadableCapturesAreListedInOrder) {
  BatchConvertDlg dialog;
  dialog.show();
  dialog.AddCaptures({out_.file("a.KWF"), out_.file("b.KWF")});
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText(out_.path());
  const QStringList box = StartAndReadFinishBox(dialog);
  EXPECT_EQ(box.value(1),
            "File Open Error, " + out_.file("a.KWF") + "\nFile Open Error, " + out_.file("b.KWF") + "\n");
}

// A legacy capture is converted beside itself under a name of its own when
// its page-file name is taken, read, and the intermediate removed; the
// user's file of that name stays as it was.
TEST_F(BatchConvertDlgTest, LegacyCaptureIsConvertedAndItsIntermediateRemoved) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  const QString law = out_.file("cap2.law");
  ASSERT_TRUE(QFile::copy(LawFixtures::Get().Path("v302_e0.law"), law));
  QFile existing(out_.file("cap2.KWF"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("kept");
  existing.close();
  BatchConvertDlg dialog;
  dialog.show();
  dialog.AddCaptures({law, out_.file("cap4.law")});
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText(out_.path());
  const QStringList box = StartAndReadFinishBox(dialog);
  // The missing legacy file is reported under its intermediate's name.
  EXPECT_EQ(box.value(1), "File Open Error, " + out_.file("cap4.KWF") + "\n");
  QFile kept(out_.file("cap2.KWF"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("kept"));
  EXPECT_FALSE(QFileInfo::exists(out_.file("cap2_1.KWF")));
}

TEST_F(BatchConvertDlgTest, AnEmptyOutputFolderIsRefused) {
  BatchConvertDlg dialog;
  dialog.show();
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText("");
  bool warned = false;
  WhenModalShown([&](QWidget* modal) {
    warned = qobject_cast<QMessageBox*>(modal) != nullptr;
    modal->close();
  });
  QTest::mouseClick(Child<QPushButton>(&dialog, "bnOK"), Qt::LeftButton);
  EXPECT_TRUE(warned);
  EXPECT_FALSE(dialog.IsBusy());
}

// A legacy converter that holds the run until released.
struct HeldConversion {
  std::atomic<bool> entered{false};
  std::atomic<bool> released{false};
  HeldConversion() {
    BatchConvertThread::SetLegacyConverter([this](const QString&, const QString&) {
      entered = true;
      while (!released) QThread::msleep(2);
      return false;
    });
  }
};

TEST_F(BatchConvertDlgTest, StopEndsTheRunAsStopped) {
  HeldConversion held;
  BatchConvertDlg dialog;
  dialog.show();
  dialog.AddCaptures({out_.file("a.law"), out_.file("b.KWF")});
  Child<QComboBox>(&dialog, "cbOutputDir")->setEditText(out_.path());
  const QStringList box = StartAndReadFinishBox(dialog, [&] {
    ASSERT_TRUE(WaitFor([&] { return held.entered.load(); }));
    EXPECT_TRUE(dialog.IsBusy());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "bnCancel")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(&dialog, "bnStop"), Qt::LeftButton);
    held.released = true;
  });
  EXPECT_EQ(box, (QStringList{"Finish", "Conversion Stopped!!"}));
}

TEST_F(BatchConvertDlgTest, ClosingWhileBusyStopsAndWaitsForTheWorker) {
  HeldConversion held;
  auto dialog = std::make_unique<BatchConvertDlg>();
  dialog->show();
  dialog->AddCaptures({out_.file("a.law")});
  Child<QComboBox>(dialog.get(), "cbOutputDir")->setEditText(out_.path());
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "bnOK"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return held.entered.load(); }));
  NoModalExpected noBox;
  // The worker is released only while the close waits for it.
  QTimer::singleShot(30, [&] { held.released = true; });
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->IsBusy());
  EXPECT_FALSE(dialog->isVisible());
  dialog.reset();
  EXPECT_FALSE(noBox.Shown());
}

}  // namespace
