#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

#include "core/tests/ConfiguredFolder.h"
#include "device/DeviceLibrary.h"
#include "core/EnvSettings.h"
#include "app/KVLMainWindow.h"
#include "pa/dialogs/PAInitDlg.h"
#include "core/WorkDirectories.h"
#include "app/cDeviceManager.h"
#include "core/cEnvFile.h"

namespace {

// A page stand-in whose close is refused, as a page does when its save prompt
// is cancelled.
class RefusingPage : public QWidget {
 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(KVLMainWindowTest, StartShowsTheWindowInDemoModeWithoutDevices) {
  KVLMainWindow window(nullptr);
  EXPECT_EQ(window.accessibleName(), "KVLMainWindow");
  EXPECT_FALSE(window.isVisible());
  window.StartupDelayMs = 0;
  window.Start();

  EXPECT_TRUE(window.WindowShown);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMaximized());  // no page: normal size
  EXPECT_FALSE(window.splash()->isVisible());
  EXPECT_TRUE(window.deviceManager()->DemoMode);
  EXPECT_FALSE(window.StartupBuilding);
  EXPECT_EQ(window.splash()->StartupText(), "Load System Environment...");
  EXPECT_EQ(window.windowTitle(), "Telvo Sylvanter     (Ver:" + QCoreApplication::applicationVersion() +
                                      (QCoreApplication::applicationVersion().isEmpty() ? "2.2.8" : "") +
                                      ", Demo mode)");
}

TEST(KVLMainWindowTest, RestoreClearsTheCrashMarkAfterAStart) {
  ConfiguredFolder folder;
  LoadEnvSettingCache();
  cEnvFile last;
  ASSERT_EQ(last.Open(GetWorkingDirectory() + "LastEnvironment.zqr"), 0);
  last.WriteInt("ENV_PAGE_COUNT", 3);
  for (int i = 0; i < 3; ++i) {
    const QString page = folder.file(QString("p%1.KWF").arg(i));
    QFile(page).open(QIODevice::WriteOnly);
    last.WriteString(QString("ENV_PAGE_%1").arg(i), page);
  }
  last.WriteInt("Bad_File", 1);  // the previous run ended while loading page 1

  KVLMainWindow window(nullptr);
  window.StartupDelayMs = 0;
  window.StartupFile = folder.file("p0.KWF");
  window.RestorePending = true;
  window.Start();

  int mark = 0;
  EXPECT_EQ(last.ReadInt("Bad_File", mark, 5), 0);
  EXPECT_EQ(mark, -1);
  EXPECT_FALSE(window.RestorePending);
  EXPECT_TRUE(window.WindowShown);
  // The last page tried was the third listed one, the second attempt.
  EXPECT_TRUE(window.splash()->StartupText().startsWith("Load file #2 - "))
      << window.splash()->StartupText().toStdString();
  QFile::remove(EnvSettingsFilePath());
  LoadEnvSettingCache();
}

TEST(KVLMainWindowTest, TitleNamesTheProductFamily) {
  KVLMainWindow window(nullptr);
  window.deviceManager()->DemoMode = false;
  const struct {
    int family;
    const char* product;
  } cases[] = {
      {1, "Telvo Sylvanter"}, {2, "Telvo Logic Analyzer"}, {7, "Telvo Sylvanter/Logic Analyzer Series"}};
  const int saved = DeviceFamily;
  for (const auto& c : cases) {
    DeviceFamily = c.family;
    window.UpdateWindowTitle();
    EXPECT_TRUE(window.windowTitle().startsWith(QString(c.product) + "     (Ver:"))
        << window.windowTitle().toStdString();
    EXPECT_EQ(QCoreApplication::applicationName(), c.product);
  }
  DeviceFamily = saved;
}

TEST(KVLMainWindowTest, FileExitRunsTheCloseHandling) {
  KVLMainWindow window(nullptr);
  window.show();
  QSignalSpy exited(&window, &KVLMainWindow::exited);
  window.findChild<QAction*>("actionExit")->trigger();
  EXPECT_EQ(exited.count(), 1);
  EXPECT_TRUE(window.Closing);
  EXPECT_FALSE(window.isVisible());
}

TEST(KVLMainWindowTest, RefusedPageCloseKeepsTheWindowOpen) {
  KVLMainWindow window(nullptr);
  window.show();
  window.mdiArea()->addSubWindow(new RefusingPage)->show();
  QSignalSpy exited(&window, &KVLMainWindow::exited);
  window.close();
  EXPECT_EQ(exited.count(), 0);
  EXPECT_FALSE(window.Closing);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
}

}  // namespace
