#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <string>
#include <vector>

#include "app/KVLMainWindow.h"
#include "app/cDeviceManager.h"
#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "core/tests/ConfiguredFolder.h"
#include "device/DeviceLibrary.h"
#include "pa/dialogs/PAAboutDlg.h"
#include "pa/dialogs/PAInitDlg.h"
#include "widgets/dialogs/ReportToTelvoDlg.h"
#include "zqplatform/Sleep.h"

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
  window.WorkDirCheckPending = false;
  window.Start();

  EXPECT_TRUE(window.WindowShown);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMaximized());  // no page: normal size
  EXPECT_FALSE(window.splash()->isVisible());
  EXPECT_TRUE(window.deviceManager()->DemoMode);
  EXPECT_FALSE(window.StartupBuilding);
  EXPECT_EQ(window.splash()->StartupText(), "Load System Environment...");
  for (const char* name : {"actionSave", "actionSave_As", "actionSave_All", "actionClose", "actionClose_All"})
    EXPECT_FALSE(window.findChild<QAction*>(name)->isEnabled()) << name;
  EXPECT_EQ(window.windowTitle(), "Telvo Sylvanter     (Ver:" + QCoreApplication::applicationVersion() +
                                      (QCoreApplication::applicationVersion().isEmpty() ? "2.2.8" : "") +
                                      ", Demo mode)");
}

// Every text the splash's message line paints, in order, without repeats.
class SplashPaints : public QObject {
 public:
  std::vector<std::string> texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == "m_StartupMsg") {
      const std::string text = static_cast<QLabel*>(watched)->text().toStdString();
      if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    return false;
  }
};

// The worker's messages cross threads as queued signals; each must still
// be painted on the splash, in the order start-up sends them.
TEST(KVLMainWindowTest, StartupMessagesArePaintedOnTheSplashInOrder) {
  const double scale = zqplatform::sleepScale();
  zqplatform::setSleepScale(0);
  SplashPaints paints;
  qApp->installEventFilter(&paints);
  KVLMainWindow window(nullptr);
  window.StartupDelayMs = 0;
  window.WorkDirCheckPending = false;
  window.Start();
  qApp->removeEventFilter(&paints);
  zqplatform::setSleepScale(scale);

  std::vector<std::string> shown;
  // A busy window system may paint a message twice; the order is what counts.
  for (const std::string& text : paints.texts)
    if (text != "Initialize..." && (shown.empty() || shown.back() != text)) shown.push_back(text);
  // The first message can arrive before the window system has exposed the
  // splash (it is then shown when the splash appears, but not painted as a
  // separate step): what is painted must follow start-up's order, and the
  // last message must be painted.
  const std::vector<std::string> expected = {"Demo mode", "Load System Environment..."};
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), expected.back());
  size_t next = 0;
  for (const std::string& text : shown) {
    while (next < expected.size() && expected[next] != text) ++next;
    EXPECT_LT(next, expected.size()) << "painted out of order: " << text;
  }
  EXPECT_EQ(window.splash()->windowTitle(), "QRX Startup");
}

TEST(KVLMainWindowTest, HelpAboutRunsTheAboutBoxModally) {
  KVLMainWindow window(nullptr);
  window.show();
  QAction* about = window.findChild<QAction*>("action_About");
  ASSERT_NE(about, nullptr);
  bool inMenuBar = false;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu() && menu->menu()->actions().contains(about)) inMenuBar = true;
  EXPECT_TRUE(inMenuBar);

  QString title;
  bool modal = false;
  QWidget* parent = nullptr;
  QTimer::singleShot(0, &window, [&] {
    auto* box = qobject_cast<PAAboutDlg*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    modal = box->isModal();
    parent = box->parentWidget();
    box->close();
  });
  about->trigger();
  EXPECT_EQ(title, "About Protocol Analyzer");
  EXPECT_TRUE(modal);
  EXPECT_EQ(parent, &window);
  EXPECT_EQ(window.findChild<PAAboutDlg*>(), nullptr);  // gone once closed
}

// Catches the links the program hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

// The page whose loading ended the previous run is asked about; only Retry
// loads it. The crash mark is cleared after the start in every case.
TEST(KVLMainWindowTest, RestoreAsksAboutTheCrashedPageAndClearsTheMark) {
  struct Case {
    const char* button;  // null: the dialog is closed
    const char* lastAttempt;
    bool mail;
  };
  const Case cases[] = {{nullptr, "Load file #2 - ", false},
                        {"bnNoAndSkip", "Load file #2 - ", false},
                        {"bnNoAndRetry", "Load file #3 - ", false},
                        {"bnOK", "Load file #2 - ", true}};
  for (const Case& c : cases) {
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

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    QStringList titles;
    const char* button = c.button;
    // The splash runs modally first; the crash question comes within it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&titles, button] {
      auto* modal = qobject_cast<ReportToTelvoDlg*>(QApplication::activeModalWidget());
      if (!modal || !modal->isVisible()) return;
      titles << modal->windowTitle() << modal->findChild<QLabel*>("lbFileName")->text();
      if (button)
        modal->findChild<QPushButton*>(button)->click();
      else
        modal->close();
    });
    answer.start(10);
    KVLMainWindow window(nullptr);
    window.StartupDelayMs = 0;
    window.WorkDirCheckPending = false;
    window.StartupFile = folder.file("p0.KWF");
    window.RestorePending = true;
    window.Start();
    QDesktopServices::unsetUrlHandler("mailto");

    EXPECT_EQ(titles, (QStringList{"Program Crash Report", folder.file("p1.KWF")}))
        << (button ? button : "close");
    int mark = 0;
    EXPECT_EQ(last.ReadInt("Bad_File", mark, 5), 0);
    EXPECT_EQ(mark, -1);
    EXPECT_FALSE(window.RestorePending);
    EXPECT_TRUE(window.WindowShown);
    EXPECT_TRUE(window.splash()->StartupText().startsWith(c.lastAttempt))
        << window.splash()->StartupText().toStdString();
    ASSERT_EQ(catcher.urls.size(), c.mail ? 1 : 0);
    if (c.mail) {
      EXPECT_EQ(catcher.urls[0].scheme(), "mailto");
      EXPECT_TRUE(catcher.urls[0]
                      .query(QUrl::FullyDecoded)
                      .startsWith("subject=Sylvanter software crash report&body="));
    }
    QFile::remove(EnvSettingsFilePath());
    LoadEnvSettingCache();
  }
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

// The check after the first start-page display: which question, if any, a
// working directory gets.
TEST(KVLMainWindowTest, WorkingDirectoryCheckAsksAboutSpaceAndAccess) {
  struct Case {
    quint64 free;
    bool writable;
    const char* question;  // empty: none
  } cases[] = {{53687091200ULL, true, ""},
               {~quint64(0), true, ""},  // size unknown: enough
               {53687091199ULL, true, "Detecting Low Disk Space"},
               {53687091200ULL, false, "Working directory not accessible"}};
  const auto savedFree = KVLMainWindow::FreeBytesOfFolder;
  for (const Case& c : cases) {
    ConfiguredFolder folder;
    const QString work = folder.file("work");
    QDir().mkpath(work);
    // A file where the Temp folder belongs: nothing can be written there
    // (permissions would not stop a test run as root).
    if (!c.writable) QFile(work + "/Temp").open(QIODevice::WriteOnly);
    cEnvFile options;
    ASSERT_EQ(options.Open(folder.settings() + "/EnvSettings.zqr"), 0);
    options.WriteString("Working Directory", work);
    LoadEnvSettingCache();
    KVLMainWindow::FreeBytesOfFolder = [&c](const QString&) { return c.free; };

    KVLMainWindow window(nullptr);
    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      asked << modal->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        for (QAbstractButton* b : box->buttons())
          if (b->text() == "No") b->click();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    answer.start(10);
    window.CheckWorkingDirectory();
    EXPECT_EQ(asked, QString(c.question).isEmpty() ? QStringList() : QStringList{c.question})
        << c.free << " " << c.writable;
    QFile::remove(EnvSettingsFilePath());
    LoadEnvSettingCache();
  }
  KVLMainWindow::FreeBytesOfFolder = savedFree;
}

// Without an Options file the user is asked for a working directory at once.
TEST(KVLMainWindowTest, WorkingDirectoryCheckWithoutOptionsAsksForAFolder) {
  ConfiguredFolder folder;
  LoadEnvSettingCache();
  KVLMainWindow window(nullptr);
  QString asked;
  QTimer::singleShot(0, &window, [&asked] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      asked = dialog->windowTitle();
      dialog->reject();
    }
  });
  window.CheckWorkingDirectory();
  EXPECT_EQ(asked, "Initial Working Directory Setting");
}

// A controller that reports the stacked oscilloscope it uses.
class DsoReporter : public QObject {
  Q_OBJECT
 signals:
  void sig_UpdateDsoInfo(const QString& strSN, int iChNum);
};

TEST(KVLMainWindowTest, StackedOscilloscopeOwnerFollowsTheReports) {
  KVLMainWindow window(nullptr);
  auto a = std::make_unique<DsoReporter>();
  auto b = std::make_unique<DsoReporter>();
  for (DsoReporter* r : {a.get(), b.get()})
    QObject::connect(r, &DsoReporter::sig_UpdateDsoInfo, &window, &KVLMainWindow::onDsoStackUpdate);
  emit a->sig_UpdateDsoInfo("SN1", 4);
  EXPECT_EQ(window.StackDsoPage, a.get());
  emit b->sig_UpdateDsoInfo("SN2", 0);  // no channels: nothing changes
  EXPECT_EQ(window.StackDsoPage, a.get());
  emit b->sig_UpdateDsoInfo("", 0);  // another page cannot release it
  EXPECT_EQ(window.StackDsoPage, a.get());
  emit a->sig_UpdateDsoInfo("", 0);
  EXPECT_TRUE(window.StackDsoPage.isNull());
  emit b->sig_UpdateDsoInfo("SN2", 2);
  EXPECT_EQ(window.StackDsoPage, b.get());
  b.reset();  // a closed page owns nothing
  EXPECT_TRUE(window.StackDsoPage.isNull());
}

// Help opens the documentation pages; a setting may name others, but only
// web addresses.
TEST(KVLMainWindowTest, HelpDocumentationPagesAreWebAddressesFromTheSettings) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  ConfiguredFolder folder;
  KVLMainWindow window(nullptr);
  window.findChild<QAction*>("actionHelpSupport")->trigger();
  folder.writeConfig(ProgramFolder::entry("SupportDocumentUrl", "https://docs.example.org/qrx") +
                     ProgramFolder::entry("ZiziderovLibraryDocumentUrl", "file:///etc/passwd"));
  window.findChild<QAction*>("actionHelpSupport")->trigger();
  window.findChild<QAction*>("actionHelpZiziderovLibrary")->trigger();
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(catcher.urls.size(), 3);
  EXPECT_EQ(catcher.urls[0].scheme(), "https");
  EXPECT_EQ(catcher.urls[1], QUrl("https://docs.example.org/qrx"));
  EXPECT_EQ(catcher.urls[2].scheme(), "https");  // the file link is not taken
}

TEST(KVLMainWindowTest, HelpAboutQrxShowsTheAboutBox) {
  KVLMainWindow window(nullptr);
  window.show();
  QStringList texts;
  QTimer::singleShot(0, &window, [&texts] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    texts << box->metaObject()->className() << box->findChild<QLabel*>("lbName")->text();
    box->close();
  });
  window.findChild<QAction*>("actionHelpAbout")->trigger();
  EXPECT_EQ(texts, (QStringList{"ZqAbout", "Sylvanter/Logic Analyzer Series (x64)"}));
}

// The remote-control monitor's history and transport settings in the user
// profile file.
TEST(KVLMainWindowTest, MonitorHistoryAndTransportSettingsRoundTrip) {
  ConfiguredFolder folder;
  KVLMainWindow window(nullptr);
  window.on_VISAMonitorSaveCommand({"*IDN?", "*LA:RUN", "A;B"});
  EXPECT_EQ(KVLMainWindow::ReadVisaCommandHistory(), (QStringList{"*IDN?", "*LA:RUN", "A"}));
  window.on_VISAMonitorSaveCommand({"one", "[two"});  // "[" cannot be stored: the old item stays
  EXPECT_EQ(KVLMainWindow::ReadVisaCommandHistory(), (QStringList{"one", "*LA:RUN"}));
  cEnvFile file;
  ASSERT_EQ(file.Open(folder.settings() + "/UserEnv_LA.zqr"), 0);
  QString third;
  EXPECT_EQ(file.ReadString("LA_ZQVISA_CMD_ITEM#3", third, QString()), 0);  // left, not read
  EXPECT_EQ(third, "A");

  int type = 0;
  QString ip;
  short port = 0;
  EXPECT_FALSE(KVLMainWindow::ReadVisaConfig(&type, &ip, &port));
  window.on_VISAMonitorSaveConfig(8, "127.0.0.1", 50051);
  EXPECT_TRUE(KVLMainWindow::ReadVisaConfig(&type, &ip, &port));
  EXPECT_EQ(type, 8);
  EXPECT_EQ(ip, "127.0.0.1");
  EXPECT_EQ(quint16(port), 50051);
  window.on_VISAMonitorSaveConfig(5, "10.0.0.1", 1);  // unknown transport: nothing written
  window.on_VISAMonitorSaveConfig(4, "192.168.1.9", 5025);
  type = 0;
  EXPECT_TRUE(KVLMainWindow::ReadVisaConfig(&type, &ip, &port));
  EXPECT_EQ(type, 4);
  EXPECT_EQ(ip, "192.168.1.9");
  file.WriteString("LA_ZQVISA_HOST", "tcp");  // the type text is case-sensitive
  type = 0;
  EXPECT_TRUE(KVLMainWindow::ReadVisaConfig(&type, &ip, &port));
  EXPECT_EQ(type, 0);
}

}  // namespace

#include "KVLMainWindow_test.moc"
