// The LA logger's status window: the values it shows from the logger's
// live header, its Stop and Cancel, and the window driven by the page while
// a recording of the simulated analyzer runs.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "core/ElapsedTimeText.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/files/LaLogStatus.h"
#include "la/page/LaSubWindow.h"

namespace {

QByteArray Record(quint16 format, quint64 startSeconds, quint32 rate, quint64 bytes, quint16 fill) {
  uchar b[146] = {};
  qToLittleEndian<quint16>(format, b + 36);
  qToLittleEndian<quint64>(startSeconds, b + 48);
  qToLittleEndian<quint32>(rate, b + 64);
  qToLittleEndian<quint64>(bytes, b + 68);
  qToLittleEndian<quint16>(fill, b + 76);
  return QByteArray(reinterpret_cast<const char*>(b), 146);
}

quint64 Now() { return quint64(QDateTime::currentSecsSinceEpoch()); }

TEST(LaLogStatusWindow, ShowsTheLiveHeader) {
  LaLogStatus w(nullptr);
  QTemporaryDir dir;
  // Nothing recorded yet: size and rate keep "---".
  w.UpdateStatus(1, Record(6151, Now(), 0, 0, 3), dir.filePath("LogLA.tmp"));
  EXPECT_EQ(w.FileSize()->text(), "---");
  EXPECT_EQ(w.Throughput()->text(), "---");
  EXPECT_EQ(w.RamProgress()->value(), 3);
  EXPECT_EQ(w.FileNameBox()->toPlainText(), dir.filePath("LogLA.tmp"));
  EXPECT_TRUE(w.DiskStatus()->text().contains(" GB free of ")) << w.DiskStatus()->text().toStdString();

  w.UpdateStatus(1, Record(6151, Now() - 26 * 3600, 1048576, 1536000, 40), QString());
  EXPECT_EQ(w.FileSize()->text(), "1,500 K Bytes");
  EXPECT_EQ(w.Throughput()->text(), "1024 KB/S");
  EXPECT_TRUE(w.ElapsedTime()->text().startsWith("26:")) << w.ElapsedTime()->text().toStdString();
  EXPECT_EQ(w.FileNameBox()->toPlainText(), dir.filePath("LogLA.tmp")) << "an empty name keeps the file";

  // A record of another format is ignored.
  w.UpdateStatus(1, Record(6152, Now(), 1, 999 * 1024, 90), QString());
  EXPECT_EQ(w.FileSize()->text(), "1,500 K Bytes");
  EXPECT_EQ(w.RamProgress()->value(), 40);

  EXPECT_EQ(FormatElapsedTime((100 * 3600 + 5) * 1000ll), "100:00:05");

  // Device memory full: Stop waits for the rest.
  w.UpdateStatus(6, Record(6151, Now(), 1, 1, 100), QString());
  EXPECT_FALSE(w.StopButton()->isEnabled());
  EXPECT_EQ(w.StopButton()->text(), "Device memory full, reading remaining data...");
  w.Reset();
  EXPECT_TRUE(w.StopButton()->isEnabled());
  EXPECT_EQ(w.FileSize()->text(), "---");
  EXPECT_EQ(w.RamProgress()->value(), 0);
}

TEST(LaLogStatusWindow, StopAndCancel) {
  LaLogStatus w(nullptr);
  w.show();
  QSignalSpy stops(&w, &LaLogStatus::sig_StopClicked), cancels(&w, &LaLogStatus::sig_CancelClicked);
  QTest::mouseClick(w.StopButton(), Qt::LeftButton);
  EXPECT_EQ(stops.count(), 1);
  EXPECT_FALSE(w.StopButton()->isEnabled());
  EXPECT_EQ(w.StopButton()->text(), "Reading remaining data...");
  QTest::mouseClick(w.StopButton(), Qt::LeftButton);
  EXPECT_EQ(stops.count(), 1) << "a disabled Stop cannot be pressed twice";

  ClickWhenModalShown("&No");
  QTest::mouseClick(w.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(cancels.count(), 0);
  EXPECT_FALSE(w.IsCancelRequested());
  ClickWhenModalShown("&Yes");
  QTest::mouseClick(w.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(cancels.count(), 1);
  EXPECT_TRUE(w.IsCancelRequested());

  w.SetNotRespondingVisible(true);
  EXPECT_TRUE(w.NotRespondingLine()->isVisible());
  EXPECT_EQ(w.NotRespondingLine()->text(),
            "The device is not responding. Press Stop to keep the recorded data.");
  w.Reset();
  EXPECT_FALSE(w.NotRespondingLine()->isVisible());
  EXPECT_FALSE(w.IsCancelRequested());
}

TEST(LaLogStatusWindow, ARecordingOfTheSimulatedAnalyzer) {
  QTemporaryDir home, dir;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  SimulatedAnalyzerSession session;
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  ASSERT_TRUE(session.Start(true));
  LaSubWindow page;
  page.SlotNumber[0] = int(session.Slot());
  page.SlotCount = 1;
  XRN_LaCapture* capture = page.Capture();
  capture->SetCommandSettleMs(0);
  capture->ApplyStorageMode(2);
  capture->SetLoggerTarget(dir.path());
  page.RefreshModelId(true);
  page.show();
  page.onStartCapture();
  LaLogStatus* w = page.LoggerStatusWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->StopButton()->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return w->FileSize()->text() != "---"; }));
  EXPECT_TRUE(w->FileSize()->text().endsWith(" K Bytes"));
  EXPECT_FALSE(w->FileNameBox()->toPlainText().isEmpty());
  QTest::mouseClick(w->StopButton(), Qt::LeftButton);
  EXPECT_FALSE(w->StopButton()->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return !w->isVisible() && !capture->IsRunning(); }));
  EXPECT_TRUE(QFile::exists(capture->GetLoggerFilePath())) << capture->GetLoggerFilePath().toStdString();
}

}  // namespace
