#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"
#include "ModalDriver.h"
#include "widgets/UserNoticeBoxes.h"
#include "TempDir.h"
#include "core/UserNotice.h"
#include "core/ViewerMode.h"
#include "core/logging/cSystemLog.h"

namespace {

// Binds the stand-in device library from a folder of its own, under the
// primary or the fallback file name, and notes what the library was asked.
class DeviceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QRX_STANDIN_JOURNAL", dir.file("journal.txt").toUtf8());
    SetDeviceLibraryFolder(dir.path());
    // As the program does when it starts.
    InstallUserNoticeBoxes();
  }
  void TearDown() override {
    SetUserNoticeHandler({});
    CloseDeviceLibrary();
    SetDeviceLibraryFolder(QString());
    qunsetenv("QRX_STANDIN_JOURNAL");
    qunsetenv("QRX_STANDIN_DEVICES");
    SetViewerMode(false);
  }
  void install(const char* fileName) {
    ASSERT_TRUE(QFile::copy(QRX_STANDIN_DEVICELIB_FILE, dir.file(fileName)));
  }
  QStringList journal() {
    QFile f(dir.file("journal.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    f.remove();
    return lines;
  }
  TempDir dir;
};

TEST_F(DeviceLibraryTest, PrimaryLibraryIsInitialisedAndClosed) {
  install("libZqLARunWL64.so");
  qputenv("QRX_STANDIN_DEVICES", "2");
  MainWindowNativeHandle = 0x1234;
  ASSERT_TRUE(InitDeviceLibrary());
  EXPECT_EQ(RealDeviceCount(), 2);
  // The start-up pass connects each device once, selects the family's
  // default protocol, sets the four POD thresholds and disconnects it.
  QStringList expected{"paSetSystemLogCallback set", "Init 1", "paViewerMode 0", "paInitExt handle",
                       "paDevQueryCnt 2"};
  for (const char* device : {"0", "1"}) {
    expected << QString("paConnectDev 0 %1").arg(device) << "paSelectProtocol 300";
    for (const char* pod : {"0", "1", "2", "3"}) expected << QString("paSetLAThresholdEx 3300 %1").arg(pod);
    expected << "paDisConnectDev 0";
  }
  EXPECT_EQ(journal(), expected);
  // Bound already: nothing happens a second time.
  EXPECT_TRUE(InitDeviceLibrary());
  EXPECT_EQ(journal(), QStringList());
  EXPECT_TRUE(DeviceApi::paEnableDL_FW(true));
  EXPECT_EQ(journal(), QStringList{"paEnableDL_FW 1"});

  CloseDeviceLibrary();
  EXPECT_EQ(journal(), (QStringList{"paClose", "Close", "paSetSystemLogCallback cleared"}));
  EXPECT_EQ(DeviceApi::table.paClose, nullptr);
  EXPECT_EQ(DeviceApi::table.Init, nullptr);
  EXPECT_FALSE(DeviceApi::paEnableDL_FW(true));  // guarded forwarder of a missing entry
  EXPECT_EQ(RealDeviceCount(), 2);               // the counts outlive the binding

  // A fresh bind after closing.
  ASSERT_TRUE(InitDeviceLibrary());
  EXPECT_TRUE(journal().contains("Init 1"));
}

TEST_F(DeviceLibraryTest, FallbackLibraryGetsNoInitAndClose) {
  install("libZqLARunW64.so");
  ASSERT_TRUE(InitDeviceLibrary());
  EXPECT_EQ(DeviceApi::table.Init, nullptr);
  EXPECT_EQ(DeviceApi::table.Close, nullptr);
  EXPECT_FALSE(journal().contains("Init 1"));
  CloseDeviceLibrary();
  const QStringList closing = journal();
  EXPECT_TRUE(closing.contains("paClose"));
  EXPECT_FALSE(closing.contains("Close"));
}

TEST_F(DeviceLibraryTest, ViewerModeCountsNoDevices) {
  install("libZqLARunWL64.so");
  qputenv("QRX_STANDIN_DEVICES", "3");
  SetViewerMode(true);
  ASSERT_TRUE(InitDeviceLibrary());
  EXPECT_EQ(RealDeviceCount(), 0);
  const QStringList calls = journal();
  EXPECT_TRUE(calls.contains("paViewerMode 1"));
  EXPECT_FALSE(calls.contains("paDevQueryCnt 3"));
}

TEST_F(DeviceLibraryTest, MissingLibraryShowsTheMessageAndFails) {
  QString shown;
  WhenModalShown([&shown](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
    modal->close();
  });
  EXPECT_FALSE(InitDeviceLibrary());
  EXPECT_EQ(
      shown,
      "The Program can't start because libZqLARunW64.so is missing from your computer. Try reinstalling the "
      "program to fix this problem.");
  EXPECT_EQ(DeviceApi::table.paInitExt, nullptr);
}

TEST_F(DeviceLibraryTest, LibraryLogLinesReachTheStartupLogWhileItExists) {
  install("libZqLARunWL64.so");
  cSystemLog log(dir.file("start.log"));
  SystemLogInstance = &log;
  ASSERT_TRUE(InitDeviceLibrary());
  SystemLogInstance = nullptr;
  DeviceLogCallback(6, "after shut-down", 1);  // dropped without harm
  QFile f(dir.file("start.log"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("] Loading device driver library\r\n"));
  EXPECT_TRUE(text.contains("] Stand-in device library initialised\r\n"));
  EXPECT_FALSE(text.contains("after shut-down"));
}

}  // namespace
