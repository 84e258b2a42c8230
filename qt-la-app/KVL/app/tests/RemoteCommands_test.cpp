// The main window's remote commands, driven through the server core as a
// socket transport drives them: the pre-check over no page and the three
// page kinds, JSON payloads, and the identity, window, file, capture and
// view commands on demonstration pages.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QSplitter>
#include <QTcpSocket>

#include "PageWindowFixture.h"
#include "WaitFor.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/settings/LaCursorMove.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISALocal.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATCP.h"
#include "remote/tests/ZqVISAClient.h"
#include "widgets/ZqTableView.h"

namespace {

// A page of the third kind; only its kind matters to the pre-check.
class PxTestPage : public VirtualSubWindow {
 public:
  PxTestPage() : VirtualSubWindow(KindPx) {}
  bool SaveToStream(zQDataStream*, bool, bool, int, int, std::atomic<bool>*) override { return false; }
  bool SaveSettingsToStream(zQDataStream*) override { return false; }
  bool LoadFromStream(zQDataStream*, int) override { return false; }
  QString IconPath() const override { return QString(); }
};

// A path as one parameter (the test folders have spaces in their names).
QString quoted(const QString& path) { return '"' + path + '"'; }

struct Reply {
  uint result = 99;
  uint status = 99;
  QByteArray bytes;
  QString configType;
};

class RemoteCommandsTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_commands_test");
    server_->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    // The five connections main makes.
    QObject::connect(server_.get(), &ZqVISA::receivedCommand, window.get(), &KVLMainWindow::receivedCommand);
    QObject::connect(window.get(), &KVLMainWindow::storeResponse, server_.get(), &ZqVISA::storeResponse);
    QObject::connect(server_.get(), &ZqVISA::receivedJSONFile, window.get(),
                     &KVLMainWindow::receivedJSONFile);
    QObject::connect(server_.get(), &ZqVISA::requestJSONFile, window.get(), &KVLMainWindow::requestJSONFile);
    QObject::connect(window.get(), &KVLMainWindow::storeJSONResponse, server_.get(),
                     &ZqVISA::storeJSONResponse);
    QObject::connect(window.get(), &KVLMainWindow::storeResponse,
                     [this](uint, uint result, uint status, const QByteArray& bytes) {
                       last_ = {result, status, bytes, QString()};
                       ++replies_;
                     });
    QObject::connect(window.get(), &KVLMainWindow::storeJSONResponse,
                     [this](uint, uint result, uint status, const QString& type, const QByteArray& bytes) {
                       last_ = {result, status, bytes, type};
                       ++replies_;
                     });
  }
  void TearDown() override {
    server_.reset();
    PageWindowTest::TearDown();
  }

  // One command as a client sends it; exactly one reply comes back.
  Reply run(const QString& command) {
    const int before = replies_;
    uint32_t job = 0;
    server_->d()->SubmitCommand(job, command.toUtf8());
    EXPECT_EQ(replies_, before + 1) << command.toStdString();
    return last_;
  }
  // The status of a failed command, 0 for one that succeeded.
  uint status(const QString& command) {
    const Reply r = run(command);
    return r.result == 2 ? r.status : 0;
  }
  QString answer(const QString& command) {
    const Reply r = run(command);
    EXPECT_EQ(r.result, 1u) << command.toStdString() << " status " << r.status;
    return QString::fromUtf8(r.bytes);
  }
  Reply json(const QByteArray& payload) {
    const int before = replies_;
    server_->d()->SubmitJSON(0, payload);
    EXPECT_EQ(replies_, before + 1);
    return last_;
  }

  LaSubWindow* addLa() {
    window->onAddLA_triggered();
    return qobject_cast<LaSubWindow*>(activePage());
  }
  void addPx() {
    QMdiSubWindow* sub = window->mdiArea()->addSubWindow(new PxTestPage);
    sub->show();
    window->mdiArea()->setActiveSubWindow(sub);
  }

  std::unique_ptr<ZqVISA> server_;
  Reply last_;
  int replies_ = 0;
};

// The pre-check over no page and each page kind, and the commands the
// dispatcher answers itself.
TEST_F(RemoteCommandsTest, CommandsArePreCheckedAgainstTheCurrentPage) {
  struct Case {
    const char* command;
    uint status;
  };
  const Case noPage[] = {
      {"*IDN?", 1002},
      {"*LA:DECODEREPORT:NAME?", 1002},
      {"*LA:NOSUCH", 1002},
      {"*PX:CAPTURE:START", 1002},
      {"*PA:CAPTURE:STOP", 1002},
      {"*FILE:CLOSE -ALL", 1002},
      {"*IDN?\r\n", 9998},
      {"*NOSUCH", 9998},
      {"*WINDOW:SHOW", 0},
      {"*WINDOW:SIZE?", 1002},
      {"*WINDOW:SIZE 800x600", 1002},
      {"*FILE:LOAD", 1010},
      {"*FILE:ADDPAGE", 1015},
      {"*FILE:ADDPAGE XA", 13},
  };
  for (const Case& c : noPage) EXPECT_EQ(status(c.command), c.status) << c.command;

  window->onAddPA_triggered();
  ASSERT_EQ(activePage()->PageKind, int(VirtualSubWindow::KindPa));
  const Case pa[] = {
      {"*LA:DECODEREPORT:NAME?", 1005}, {"*LA:CAPTURE:START", 1005}, {"*PX:CAPTURE:START", 1034},
      {"*PA:CAPTURE:STOP", 1012},       {"*PA:NOSUCH", 9998},
  };
  for (const Case& c : pa) EXPECT_EQ(status(c.command), c.status) << c.command;

  addPx();
  const Case px[] = {
      {"*PX:CAPTURE:START", 9998},
      {"*PX:ATEMODE:ON", 9998},
      {"*PA:CAPTURE:STOP", 1006},
      {"*LA:CURSOR:DELETE -ALL", 1005},
  };
  for (const Case& c : px) EXPECT_EQ(status(c.command), c.status) << c.command;

  ASSERT_NE(addLa(), nullptr);
  const Case la[] = {
      {"*PX:CAPTURE:START", 1034},
      {"*LA:CAPTURE", 9998},
      {"*LA:DECODEREPORT:NAME?", 1007},
      {"*LA:TIMINGREPORT:ROWCOUNT?", 1008},
      {"*LA:TRANSITIONREPORT:ROWCOUNT?", 1018},
      {"*LA:MEASUREMENTREPORT:ROWCOUNT?", 1019},
      {"*LA:I_CAPTURE:CHANNELWIDTH?", 2},
      {"*LA:CURSOR:DELETE -all", 1015},
      {"*LA:CURSOR:DELETE", 1015},
      {"*LA:CURSOR:DELETE -ALL", 0},
      {"*LA:CURSOR:DELETE CursorC", 0},
      {"*LA:WAVEFORM:SCALE", 1015},
      {"*LA:WAVEFORM:SCALE 1us", 0},
      {"*FILE:SELECTPAGE 4", 1014},
      {"*FILE:SELECTPAGE -1", 1014},
  };
  for (const Case& c : la) EXPECT_EQ(status(c.command), c.status) << c.command;
  // The report commands follow the report the page shows.
  auto* laPage = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(laPage, nullptr);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:REFRESH"), 0u);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:ROWCOUNT?"), 0u);  // passes the check
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:ROWCOUNT?"), 1018u);
  laPage->onTransRptMenuSel(false);
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:ROWCOUNT?"), 0u);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:ROWCOUNT?"), 1019u);
  EXPECT_EQ(status("*LA:DECODEREPORT:NAME?"), 1007u);

  // A fourth page may be opened by a command, a fifth not.
  EXPECT_EQ(status("*FILE:ADDPAGE la"), 0u);
  EXPECT_EQ(window->PageCount(), 4);
  EXPECT_EQ(status("*FILE:ADDPAGE PA"), 1003u);

  // A modal dialog refuses the commands that need quiet (bit 0x4) and makes
  // the program busy.
  QDialog dialog(window.get());
  dialog.setModal(true);
  dialog.show();
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
  EXPECT_EQ(status("*LA:CURSOR:DELETE -ALL"), 1004u);
  EXPECT_EQ(answer("*STB?"), "0");
  dialog.hide();
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
  EXPECT_EQ(answer("*STB?"), "1");
}

// A page the device cannot run is dropped with a log line, not a box that
// would wait inside the command.
TEST_F(RemoteCommandsTest, AnUnsupportedPageIsDroppedWithoutABox) {
  qputenv("QRX_STANDIN_NO_PA", "1");
  const QStringList box = answerBox([&] { EXPECT_EQ(status("*FILE:ADDPAGE PA"), 0u); });
  EXPECT_TRUE(box.isEmpty()) << box.join(" / ").toStdString();
  EXPECT_EQ(window->PageCount(), 0);
}

TEST_F(RemoteCommandsTest, JsonPayloadsAreToldApartByTheirSchema) {
  Reply r = json(R"({"importSchema":"Trigger"})");
  EXPECT_EQ(r.status, 1002u);
  EXPECT_EQ(r.configType, "Trigger");

  ASSERT_NE(addLa(), nullptr);
  r = json("\xEF\xBB\xBF{\"importSchema\":\"Analog Measurement\"}\n\n");
  EXPECT_EQ(r.result, 2u);
  EXPECT_EQ(r.status, 9995u);
  EXPECT_EQ(r.configType, "Analog Measurement");
  r = json(R"({"importSchema":"X"})");
  EXPECT_EQ(r.status, 1016u);
  EXPECT_EQ(r.bytes, "unknown importSchema: X");
  EXPECT_EQ(r.configType, "");
  r = json("");
  EXPECT_EQ(r.status, 1016u);
  EXPECT_EQ(r.bytes, "empty JSON payload");
  r = json("[1, 2");
  EXPECT_EQ(r.status, 1016u);
  EXPECT_EQ(r.bytes, "");
  r = json(R"({"importSchema":"Power Sequence"})");
  EXPECT_EQ(r.status, 1008u);

  const int before = replies_;
  char buffer[8];
  int64_t length = 0;
  EXPECT_EQ(server_->d()->RequestJSON(7, 3, sizeof buffer, buffer, &length), 9995u);
  EXPECT_EQ(replies_, before + 1);
  EXPECT_EQ(last_.configType, "Trigger");
  server_->d()->RequestJSON(7, 42, sizeof buffer, buffer, &length);
  EXPECT_EQ(last_.configType, "Unknown");
}

TEST_F(RemoteCommandsTest, IdentityAndWindowCommands) {
  LaSubWindow* page = addLa();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(answer("*IDN?"), "Model: Demo, Serial No.: Demo;");

  window->showNormal();
  window->setGeometry(QRect(QPoint(100, 100), QPoint(1099, 899)));
  ASSERT_TRUE(
      WaitFor([&] { return window->geometry() == QRect(QPoint(100, 100), QPoint(1099, 899)); }, 5000));
  EXPECT_EQ(answer("*WINDOW:SIZE?"), "1000x800");
  EXPECT_EQ(status("*WINDOW:SIZE 800x600"), 0u);
  EXPECT_EQ(window->geometry(), QRect(QPoint(199, 199), QPoint(998, 798)));
  EXPECT_EQ(status("*WINDOW:SIZE"), 1015u);
  EXPECT_EQ(status("*WINDOW:SIZE big"), 1015u);
  // A later size replaces an earlier one; "-MAXIMIZE" ends the walk.
  EXPECT_EQ(status("*WINDOW:SIZE 640x480 -MAXIMIZE 300x200"), 0u);
  EXPECT_TRUE(WaitFor([&] { return window->isMaximized(); }, 5000));
  EXPECT_EQ(status("*WINDOW:SIZE -MINIMIZE"), 0u);
  EXPECT_TRUE(window->isMaximized());
  EXPECT_FALSE(window->isMinimized());

  EXPECT_EQ(answer("*WINDOW:SCREEN?"), "0");
  EXPECT_EQ(status("*WINDOW:SCREEN"), 1015u);
  const QRect before = window->geometry();
  EXPECT_EQ(status(QString("*WINDOW:SCREEN %1").arg(QGuiApplication::screens().size())), 0u);
  EXPECT_EQ(window->geometry(), before);

  // Hidden without a tray on the desktop, and back.
  EXPECT_EQ(status("*WINDOW:HIDE"), 0u);
  EXPECT_FALSE(window->isVisible());
  QSystemTrayIcon* tray = window->trayIcon;
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(status("*WINDOW:HIDE"), 0u);
  EXPECT_EQ(window->trayIcon, tray);
  EXPECT_EQ(status("*WINDOW:SHOW"), 0u);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->trayIcon, nullptr);
}

TEST_F(RemoteCommandsTest, FileCommandsSaveSelectAndClosePages) {
  LaSubWindow* page = addLa();
  ASSERT_NE(page, nullptr);
  const QString out = folder.path() + "/out";
  ASSERT_TRUE(QDir().mkpath(out));

  // "-NOTS" keeps the header and drops the time stamps: flags 1.
  ASSERT_EQ(status(QString("*FILE:SAVE \"-TRANSTEXT\" \"%1/a.txt\" \"-NOTS\"").arg(out)), 0u);
  ASSERT_TRUE(page->SaveTransText(out + "/direct.txt", -1, -1, 1));
  QFile remote(out + "/a.txt");
  QFile direct(out + "/direct.txt");
  ASSERT_TRUE(remote.open(QIODevice::ReadOnly) && direct.open(QIODevice::ReadOnly));
  const QByteArray text = remote.readAll();
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(text, direct.readAll());

  EXPECT_EQ(status(QString("*FILE:SAVE \"%1/b.txt\" -TRANSTEXT").arg(out)), 1010u);
  EXPECT_EQ(status("*FILE:SAVE -WAVEFILE"), 1010u);
  EXPECT_EQ(status(QString("*FILE:SAVE \"%1/b.txt\"").arg(out)), 1009u);
  EXPECT_EQ(status(QString("*FILE:SAVE -WAVEFILE \"%1/c.KWF\" -START CursorQ -END 7").arg(out)), 1009u);

  // A failed save answers 2 and waits for nobody.
  EXPECT_EQ(status(QString("*FILE:SAVE -TRANSTEXT \"%1/missing/folder/a.txt\"").arg(out)), 2u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // A command answered while the save waits in its dialog leaves the save
  // a remote one: its failure is still answered without a box.
  int nested = 0;
  QTimer::singleShot(0, [&] {
    nested = int(status("*LA:CAPTURE:STATUS?")) + 1;
    --replies_;  // the outer command counts its own reply only
  });
  const QStringList saveBox = answerBox(
      [&] { EXPECT_EQ(status(QString("*FILE:SAVE -TRANSTEXT \"%1/missing/folder/b.txt\"").arg(out)), 2u); });
  EXPECT_EQ(nested, 1) << "the status query did not run inside the save";
  EXPECT_TRUE(saveBox.isEmpty()) << saveBox.join(" / ").toStdString();

  // Twenty recent files: a new waveform file pushes out the oldest.
  QStringList recent;
  for (int i = 0; i < 20; ++i) recent << QString("%1/old%2.KWF").arg(out).arg(i);
  ASSERT_TRUE(window->WriteRecentFiles(recent));
  const QString saved = out + "/new.KWF";
  ASSERT_EQ(status("*FILE:SAVE -WAVEFILE " + quoted(saved)), 0u);
  EXPECT_TRUE(QFileInfo(saved).size() > 0);
  QStringList now;
  ASSERT_TRUE(window->ReadRecentFiles(now));
  ASSERT_EQ(now.size(), 20) << now.join("\n").toStdString();
  EXPECT_EQ(now.first(), saved);
  EXPECT_EQ(now.last(), recent.at(18));
  // Saving it again over the existing file asks nothing and keeps the list.
  ASSERT_EQ(status("*FILE:SAVE -WAVEFILE " + quoted(saved)), 0u);
  ASSERT_TRUE(window->ReadRecentFiles(now));
  EXPECT_EQ(now.size(), 20);
  EXPECT_EQ(now.last(), recent.at(18));

  // Pictures of the window and of the waveform area.
  EXPECT_EQ(status("*FILE:SAVEIMAGE " + quoted(out + "/w.png")), 0u);
  EXPECT_FALSE(QImage(out + "/w.png").isNull());
  EXPECT_EQ(status("*FILE:SAVEIMAGE " + quoted(out + "/a.png") + " -WAVEAREA"), 0u);
  EXPECT_EQ(QImage(out + "/a.png").size(), page->Waveform()->size());
  EXPECT_EQ(status("*FILE:SAVEIMAGE " + quoted(out + "/x.png") + " " + quoted(out + "/y.png")), 1009u);
  EXPECT_EQ(status("*FILE:SAVEIMAGE"), 1010u);
  EXPECT_EQ(status("*FILE:SAVEIMAGE " + quoted(out + "/no/such/x.png")), 1017u);

  // An unknown serial number is refused before a page is made.
  const int pages = window->PageCount();
  EXPECT_EQ(status("*FILE:ADDPAGE la -SN NOSUCH1,NOSUCH2"), 1027u);
  EXPECT_EQ(window->PageCount(), pages);

  // Load the saved file into a second page, select and close pages.
  ASSERT_EQ(status("*FILE:LOAD " + quoted(saved)), 0u);
  ASSERT_EQ(window->PageCount(), 2);
  EXPECT_EQ(status("*FILE:LOAD " + quoted(out + "/none.KWF")), 1010u);
  // A damaged file is refused without a box waiting for a person.
  QFile bad(out + "/bad.KWF");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray(4096, '\x5A'));
  bad.close();
  const QStringList loadBox =
      answerBox([&] { EXPECT_EQ(status("*FILE:LOAD " + quoted(out + "/bad.KWF")), 9998u); });
  EXPECT_TRUE(loadBox.isEmpty()) << loadBox.join(" / ").toStdString();
  EXPECT_EQ(window->PageCount(), 2);
  // A legacy file whose conversion does not happen opens nothing, not even
  // an older waveform file of its name beside it.
  ASSERT_TRUE(QFile::copy(saved, out + "/legacy.KWF"));
  QFile law(out + "/legacy.law");
  ASSERT_TRUE(law.open(QIODevice::WriteOnly));
  law.write("not a LAW file");
  law.close();
  EXPECT_EQ(status("*FILE:LOAD " + quoted(out + "/legacy.law")), 9998u);
  EXPECT_EQ(window->PageCount(), 2);
  // The logger queries read through the device library's logger reader: a
  // recording that is not there cannot be opened.
  EXPECT_EQ(status("*FILE:LOADLOG:STARTTIME?"), 1015u);
  EXPECT_EQ(status("*FILE:LOADLOG:SPLITCNT? " + quoted(out + "/a.LOG")), 1010u);
  EXPECT_EQ(status("*FILE:SELECTPAGE 0"), 0u);
  EXPECT_EQ(window->CurrentSubWindow(), window->mdiArea()->subWindowList().at(0));
  page->SetModified(true);
  EXPECT_EQ(status("*FILE:CLOSE -current"), 0u);
  ASSERT_TRUE(WaitFor([&] { return window->PageCount() == 1; }, 5000));
  EXPECT_EQ(status("*FILE:CLOSE -SOME"), 1015u);
  EXPECT_EQ(status("*FILE:CLOSE -ALL"), 0u);
  EXPECT_TRUE(WaitFor([&] { return window->PageCount() == 0; }, 5000));
}

TEST_F(RemoteCommandsTest, CaptureSettingsOfAnLaPage) {
  LaSubWindow* page = addLa();
  ASSERT_NE(page, nullptr);
  XRN_LaCapture* capture = page->Capture();

  const QStringList rates = answer("*LA:I_CAPTURE:SAMPLERATELIST?").split(',');
  ASSERT_TRUE(rates.contains("100000000")) << rates.join(',').toStdString();
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 100M"), 0u);
  EXPECT_EQ(capture->GetSampleRate(false), 100000000u);
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE " + rates.first()), 0u);
  EXPECT_EQ(capture->GetSampleRate(false), rates.first().toULongLong());
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 100ms/s"), 0u);
  EXPECT_EQ(capture->GetSampleRate(false), 100000000u);
  EXPECT_EQ(answer("*LA:I_CAPTURE:SAMPLERATE?"), "100MHz");
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 0"), 1015u);
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE fast"), 1015u);
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 123"), 1028u);
  EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE"), 13u);

  const QStringList widths = answer("*LA:I_CAPTURE:CHANNELWIDTHLIST?").split(',');
  ASSERT_FALSE(widths.first().isEmpty());
  EXPECT_EQ(status("*LA:I_CAPTURE:CHANNELWIDTH " + widths.last()), 0u);
  EXPECT_EQ(capture->GetChannelCount(), widths.last().toInt());
  EXPECT_EQ(status("*LA:I_CAPTURE:CHANNELWIDTH 3"), 1028u);
  EXPECT_EQ(status("*LA:I_CAPTURE:CHANNELWIDTH -8"), 1015u);
  EXPECT_EQ(status("*LA:I_CAPTURE:CHANNELWIDTH"), 13u);

  EXPECT_EQ(status("*LA:I_CAPTURE:TRIGGERTYPE nosuch"), 13u);
  EXPECT_EQ(status("*LA:I_CAPTURE:TRIGGERTYPE"), 13u);
  EXPECT_EQ(status("*LA:I_CAPTURE:MODE RAM"), 1000u);
  EXPECT_EQ(status("*LA:I_CAPTURE:MODE SSD"), 1000u);
  EXPECT_EQ(status("*LA:I_CAPTURE:MODE FLASH"), 1015u);
  EXPECT_EQ(status("*LA:I_CAPTURE:MODE ddr"), 0u);
  EXPECT_EQ(answer("*LA:CAPTURE:MODE?"), "DDR");
  EXPECT_EQ(status("*LA:I_CAPTURE:TRANSITIONALSTORAGE"), 13u);
  EXPECT_EQ(status("*LA:I_CAPTURE:TRANSITIONALSTORAGE x"), 13u);
  EXPECT_EQ(status("*LA:I_CAPTURE:TRANSITIONALSTORAGE 1"), 0u);
  EXPECT_TRUE(capture->IsTimeStampMode());
  EXPECT_EQ(status("*LA:I_CAPTURE:TRANSITIONALSTORAGE 0"), 0u);
  EXPECT_FALSE(capture->IsTimeStampMode());

  const QString logger = folder.path() + "/logger/a/b";
  EXPECT_EQ(status("*LA:I_CAPTURE:LOGGERDIR " + quoted(logger)), 0u);
  EXPECT_EQ(answer("*LA:I_CAPTURE:LOGGERDIR?"), logger + "/");
  EXPECT_EQ(window->laLogDir, logger + "/");
  EXPECT_EQ(status("*LA:I_CAPTURE:LOGGERDIR"), 1015u);
  EXPECT_EQ(status("*LA:I_CAPTURE:LOGGERFILE?"), 1017u);

  // Status texts, and a stop while idle.
  page->onCaptureProgress(0, 14);
  EXPECT_EQ(answer("*LA:CAPTURE:STATUS?"), "Unknown Status (14)");
  EXPECT_EQ(answer("*LA:CAPTURE:PROGRESS?"), "0.0%");
  page->onCaptureProgress(0, 0);
  EXPECT_EQ(answer("*LA:CAPTURE:PROGRESS?"), "0");
  EXPECT_EQ(status("*LA:CAPTURE:STOP"), 1012u);
  EXPECT_EQ(status("*LA:CAPTURE:STOP now"), 1015u);

  // A demonstration capture starts and ends within the command.
  const int captures = page->CaptureCount();
  EXPECT_EQ(status("*LA:CAPTURE:START"), 0u);
  EXPECT_EQ(page->CaptureCount(), captures + 1);
  EXPECT_EQ(answer("*LA:CAPTURE:STATUS?"), "Capture Finished");

  // The stacked oscilloscope: without one, a connect answers 1 and shows
  // no box; the delay of its trace reaches the waveform area.
  QStringList box = answerBox([&] {
    const Reply r = run("*LA:CONNECTION:STACKDSO");
    EXPECT_EQ(r.result, 1u);
    EXPECT_EQ(r.bytes, "");
  });
  EXPECT_TRUE(box.isEmpty()) << box.join(" / ").toStdString();
  QSignalSpy delays(page->Waveform(), &WaveformArea::sig_UpdateDsoStackInfo);
  EXPECT_EQ(status("*LA:CONNECTION:SKEW"), 13u);
  EXPECT_EQ(status("*LA:CONNECTION:SKEW -250"), 0u);
  ASSERT_EQ(delays.size(), 1);
  EXPECT_EQ(delays[0][0].toLongLong(), -250);
  EXPECT_EQ(status("*LA:CONNECTION:EXPORTDSO"), 13u);
  const Reply exported = run("*LA:CONNECTION:EXPORTDSO png shot.png");
  EXPECT_EQ(exported.result, 1u);
  EXPECT_EQ(exported.bytes, "");
  EXPECT_EQ(run("*LA:CONNECTION:UNSTACKDSO").result, 1u);
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), 1029u);  // nothing prepared

  const QString json = folder.path() + "/trigger.json";
  QFile bomOnly(json);
  ASSERT_TRUE(bomOnly.open(QIODevice::WriteOnly));
  bomOnly.write("\xEF\xBB\xBF");
  bomOnly.close();
  EXPECT_EQ(status("*LA:TRIGGER:JSON:LOAD " + quoted(json)), 1016u);
  EXPECT_EQ(status("*LA:TRIGGER:JSON:LOAD " + quoted(folder.path() + "/none.json")), 1010u);
  EXPECT_EQ(status("*LA:TRIGGER:JSON:LOAD"), 1015u);
}

TEST_F(RemoteCommandsTest, ViewCursorSearchAndLayoutOfAnLaPage) {
  LaSubWindow* page = addLa();
  ASSERT_NE(page, nullptr);
  WaveformArea* area = page->Waveform();
  LaCursorMove* panel = page->ToolBar()->CursorMoveWidget();
  auto* channels = panel->findChild<QComboBox*>("cbChannel");
  auto* counts = panel->findChild<QComboBox*>("cbEdgeCount");
  auto* edges = panel->findChild<QComboBox*>("cbEdgeSelect");
  auto* moveType = panel->findChild<QComboBox*>("cbMoveType");
  ASSERT_TRUE(channels && counts && edges && moveType);
  ASSERT_GT(channels->count(), 1);
  const QString label = channels->itemText(1);

  // An edge search given in either spelling.
  for (const QString& command : {QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 x8 \"RISE\"").arg(label),
                                 QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 8 rise").arg(label)}) {
    channels->setCurrentIndex(0);
    counts->setCurrentIndex(0);
    edges->setCurrentIndex(2);
    ASSERT_EQ(status(command), 0u) << command.toStdString();
    EXPECT_EQ(moveType->currentIndex(), int(LaCursorMove::ByEdge));
    EXPECT_EQ(channels->currentText(), label);
    EXPECT_EQ(counts->currentData().toInt(), 8);
    EXPECT_EQ(edges->currentIndex(), 0);
  }
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 3 RISE").arg(label)), 1015u);
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 8192 RISE").arg(label)), 1015u);
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 8 UP").arg(label)), 1015u);
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:SET:BYEDGE NOSUCH 8 RISE"), 1022u);
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:BYEDGE %1 8").arg(label)), 1015u);

  // A pulse-width search shows its times in the largest whole unit.
  auto* pulseLabels = panel->findChild<QComboBox*>("cbLabel_Pulse");
  ASSERT_TRUE(pulseLabels && pulseLabels->count() > 0);
  const QString pulseLabel = pulseLabels->itemText(0);
  ASSERT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH %1 \"HIGH\" \"OUTRANGE\" 10ns 1us")
                       .arg(pulseLabel)),
            0u);
  EXPECT_EQ(moveType->currentIndex(), int(LaCursorMove::SearchPulseWidth));
  EXPECT_EQ(panel->findChild<QComboBox*>("cbTimeCondition")->currentIndex(), 7);
  EXPECT_EQ(panel->findChild<QComboBox*>("cbPulseType")->currentIndex(), 0);
  EXPECT_EQ(panel->findChild<QLineEdit*>("edPulseTime")->text(), "10");
  EXPECT_EQ(panel->findChild<QComboBox*>("cbPulseT1Unit")->currentText(), "ns");
  EXPECT_EQ(panel->findChild<QLineEdit*>("edPulseTime2")->text(), "1000");
  EXPECT_EQ(panel->findChild<QComboBox*>("cbPulseT2Unit")->currentText(), "ns");
  QSignalSpy pulses(panel, &LaCursorMove::sig_CursorMoveSearchPulseWidth);
  status("*LA:CURSOR:SEARCH:START RIGHT CursorA");
  ASSERT_EQ(pulses.size(), 1);
  EXPECT_EQ(pulses[0][6].toInt(), 7);
  EXPECT_EQ(pulses[0][7].toLongLong(), 10000);
  EXPECT_EQ(pulses[0][8].toLongLong(), 1000000);
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH %1 HIGH INRANGE 10ns").arg(pulseLabel)),
            1015u);
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH NOSUCH HIGH G 10ns"), 9998u);
  EXPECT_EQ(status(QString("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH %1 HIGH GT 10ns").arg(pulseLabel)), 1015u);

  // A time search, and searches the panel refuses or that find nothing.
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:SET:BYTIME 5us"), 0u);
  EXPECT_EQ(panel->findChild<QLineEdit*>("edTimePeriod")->text(), "5");
  EXPECT_EQ(panel->findChild<QComboBox*>("cbTimeUnit")->currentText(), "us");
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:SET:BYTIME soon"), 1015u);
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:START \"RIGHT\" Z"), 9998u);
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:START UP A"), 1015u);
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:START LEFT 1"), 1015u);
  // Three parameters: the options are not read and highlighting stays on.
  area->SetHighlightFound(true);
  EXPECT_NE(status("*LA:CURSOR:SEARCH:START LEFT CursorA NOHIGHLIGHT"), 9998u);
  EXPECT_TRUE(area->HighlightFound());
  EXPECT_EQ(status("*LA:CURSOR:SEARCH:START RIGHT A NOHIGHLIGHT MULTIPLE 3"), 0u);
  EXPECT_TRUE(area->HighlightFound());

  // Stored views; a restore before any store changes nothing.
  EXPECT_EQ(status("*LA:WAVEFORM:RESTORE -SCALE"), 0u);
  EXPECT_EQ(status("*LA:WAVEFORM:STORE"), 1015u);
  EXPECT_EQ(status("*LA:WAVEFORM:STORE -ZOOM"), 1015u);
  const int step = area->TimeDivIdx();
  EXPECT_EQ(status("*LA:WAVEFORM:STORE -SCALE -POS"), 0u);
  ASSERT_EQ(status("*LA:WAVEFORM:SCALE 1ms"), 0u);
  EXPECT_EQ(status("*LA:WAVEFORM:RESTORE -scale"), 0u);
  EXPECT_EQ(area->TimeDivIdx(), step);
  EXPECT_EQ(status("*LA:WAVEFORM:MOVETO CursorB"), 0u);
  EXPECT_EQ(status("*LA:WAVEFORM:MOVETO 7"), 1015u);

  // Cursors go one by one or all together.
  area->Cursors()->enabled[2] = true;
  EXPECT_EQ(status("*LA:CURSOR:DELETE cursorc"), 0u);
  EXPECT_FALSE(area->Cursors()->enabled[2]);

  // The page divides between waveform and report; the total stays.
  window->showNormal();
  window->resize(1400, 1200);
  auto* splitter = page->findChild<QSplitter*>("spPageSplitter");
  ASSERT_NE(splitter, nullptr);
  ASSERT_TRUE(WaitFor([&] { return splitter->height() > 800; }, 5000));
  // Without a report the report part is only its button row.
  page->onTransRptMenuSel(false);
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  splitter->setSizes({total * 7 / 10, total - total * 7 / 10});
  const int waveform = total / 2;
  EXPECT_EQ(status(QString("*LA:WINDOWSIZE:WAVEFORMSIZE %1").arg(waveform)), 0u);
  EXPECT_EQ(splitter->sizes(), (QList<int>{waveform, total - waveform}));
  EXPECT_EQ(status("*LA:WINDOWSIZE:REPORTSIZE 250"), 0u);
  EXPECT_EQ(splitter->sizes(), (QList<int>{total - 250, 250}));
  EXPECT_EQ(status("*LA:WINDOWSIZE:REPORTSIZE -5"), 1015u);
  EXPECT_EQ(status("*LA:WINDOWSIZE:WAVEFORMSIZE"), 1015u);
}

// The main window behind both socket transports: commands framed by a
// client program reach the page and their replies come back framed.
TEST_F(RemoteCommandsTest, ClientsOnTheLocalSocketAndTcpDriveTheWindow) {
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(folder.path()));
  ASSERT_TRUE(server_->StartLocalServer());
  ASSERT_TRUE(server_->d()->StartTCP("127.0.0.1", 0));
  QLocalSocket local;
  local.connectToServer(server_->d()->LocalTransport()->FullServerName());
  ASSERT_TRUE(local.waitForConnected(2000));
  QByteArray pending;
  local.write(ZqVISAFrame::CommandRequest("*IDN?"));
  QList<ReplyFrame> frames = readReply(local, pending);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0].result, 2);
  EXPECT_EQ(frames[0].status, 1002);
  local.write(ZqVISAFrame::CommandRequest("*FILE:ADDPAGE la"));
  frames = readReply(local, pending);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0].result, 0);
  EXPECT_EQ(window->PageCount(), 1);
  local.write(ZqVISAFrame::CommandRequest("*IDN?"));
  frames = readReply(local, pending);
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].text, "Model: Demo, Serial No.: Demo;");

  // The TCP client connected last takes the replies.
  QTcpSocket tcp;
  tcp.connectToHost(QHostAddress::LocalHost, server_->d()->TCPTransport()->ServerPort());
  ASSERT_TRUE(tcp.waitForConnected(2000));
  QByteArray tcpPending;
  tcp.write(ZqVISAFrame::CommandRequest("*LA:CAPTURE:STATUS?"));
  frames = readReply(tcp, tcpPending);
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].kind, ZqVISAFrame::Command);
  EXPECT_FALSE(frames[0].text.isEmpty());
  EXPECT_EQ(frames[1].result, 1);
  tcp.write(ZqVISAFrame::CommandRequest("*LA:WINDOWSIZE:WAVEFORMSIZE"));
  frames = readReply(tcp, tcpPending);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0].status, 1015);
  server_->d()->Stop(2);
  server_->d()->Stop(4);
  qputenv("TMPDIR", oldTmp);
}

}  // namespace
