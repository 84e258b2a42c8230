// The damaged-recording check before a file opens, against the stand-in
// device library that exports the three repair entries: the question, the
// repaired copy, the failure message, the codes that count as intact, and
// the busy window's dots.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "device/DeviceLibrary.h"
#include "la/files/LaLogCheck.h"
#include "la/files/ZqBusyDialog.h"
#include "widgets/ZqBusyWidget.h"

namespace {

QString BinFolder() {
  const QByteArray bin = qgetenv("QRX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : QString::fromLocal8Bit(bin);
}

class LogCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(BinFolder() + "/../tests/standin_devicelib/libZqLARunWL64.so",
                            lib.filePath("libZqLARunWL64.so")));
    SetDeviceLibraryFolder(lib.path());
    ASSERT_TRUE(InitDeviceLibrary());
    source = files.filePath("rec.log");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("recorded bytes");
  }
  void TearDown() override {
    CloseDeviceLibrary();
    for (const char* v :
         {"QRX_STANDIN_LOG_DAMAGE", "QRX_STANDIN_LOG_REPAIR_FAIL", "QRX_STANDIN_LOG_REPAIR_MS"})
      qunsetenv(v);
  }
  QString Check(const QString& target = QString()) {
    LaLogCheck check;
    check.chooseTarget = [target](QWidget*, const QString&) { return target; };
    return check.CheckFile(source, nullptr);
  }
  QTemporaryDir lib, files;
  QString source;
};

// Answers the question with the given button and keeps the boxes' texts.
struct Answer {
  QStringList titles, texts;
  explicit Answer(const QString& button) {
    WhenModalShown([this, button](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      titles << box->windowTitle();
      texts << box->text();
      FindButton(box, button)->click();
    });
  }
};

TEST_F(LogCheck, IntactFilesAndTheCodesThatCountAsIntact) {
  {
    NoModalExpected none;
    EXPECT_EQ(Check(), source);
    EXPECT_FALSE(none.Shown());
  }
  // Without the library's entries (none bound at all here) every file
  // counts as intact and opens.
  CloseDeviceLibrary();
  EXPECT_EQ(Check(), source);
  ASSERT_TRUE(InitDeviceLibrary());
  for (const char* code : {"2", "9", "10"}) {
    qputenv("QRX_STANDIN_LOG_DAMAGE", code);
    NoModalExpected none;
    EXPECT_EQ(Check(), source) << code;
    EXPECT_FALSE(none.Shown());
  }
}

TEST_F(LogCheck, ADamagedFileIsOpenedAsItIsOrRepairedIntoACopy) {
  qputenv("QRX_STANDIN_LOG_DAMAGE", "3");
  {
    Answer no("&No");
    EXPECT_EQ(Check(), source);
    EXPECT_EQ(no.titles, QStringList{"File contents corrupted!"});
    EXPECT_EQ(no.texts,
              QStringList{"File contents corruption detected!\r\nWould you like to repair the log file "
                          "and save the repaired version as a new file?"});
  }
  {
    Answer yes("&Yes");
    EXPECT_EQ(Check(QString()), QString()) << "a cancelled chooser opens nothing";
  }
  {
    const QString copy = files.filePath("fixed.log");
    qputenv("QRX_STANDIN_LOG_REPAIR_MS", "200");
    Answer yes("&Yes");
    EXPECT_EQ(Check(copy), copy);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("recorded bytes"));
  }
}

// Answers every message box until it is gone: Yes to questions, OK to
// the rest, keeping titles and texts.
struct AllBoxes {
  QStringList titles, texts;
  std::shared_ptr<bool> armed = std::make_shared<bool>(true);
  AllBoxes() { Arm(); }
  ~AllBoxes() { *armed = false; }
  void Arm() {
    WhenModalShown(
        [this](QWidget* w) {
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            titles << box->windowTitle();
            texts << box->text();
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
          }
          *armed = true;
          Arm();
        },
        armed, 1000);
  }
};

TEST_F(LogCheck, AFailedRepairShowsTheLibrarysTextAndOpensNothing) {
  qputenv("QRX_STANDIN_LOG_DAMAGE", "3");
  qputenv("QRX_STANDIN_LOG_REPAIR_FAIL", "7");
  AllBoxes boxes;
  EXPECT_EQ(Check(files.filePath("fixed.log")), QString());
  EXPECT_EQ(boxes.titles, (QStringList{"File contents corrupted!", "File Repair failed"}));
  EXPECT_EQ(boxes.texts.value(1), "File Repair Failed\r\nStand-in repair error 7");
}

TEST(BusyWindow, CopyingFileGainsOneToFourDots) {
  double progress = 0.0;
  ZqBusyDialog busy(&progress, nullptr);
  EXPECT_EQ(busy.BusyWidget()->Text(), "Copying File");
  EXPECT_EQ(busy.size(), QSize(160, 100));
  std::vector<int> dots;
  for (int i = 0; i < 8; ++i) {
    busy.on_ProgTimer();
    dots.push_back(busy.BusyWidget()->Text().count('.'));
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(dots[size_t(i)], 1);
    EXPECT_LE(dots[size_t(i)], 4);
    if (i > 0) {
      EXPECT_EQ(dots[size_t(i)], dots[size_t(i - 1)] % 4 + 1);
    }
  }
  progress = 0.5;
  const QString before = busy.BusyWidget()->Text();
  busy.on_ProgTimer();
  EXPECT_EQ(busy.BusyWidget()->Text(), before);
  // Escape does not close it.
  busy.show();
  busy.reject();
  EXPECT_TRUE(busy.isVisible());
}

}  // namespace
