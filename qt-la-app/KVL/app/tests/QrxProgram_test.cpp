#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "TempDir.h"

// These tests run the built QRX as a person would start it: a copy of the
// program in a folder of its own (with or without a device library beside
// it), a private home folder, an EnvConfig.zqr that names the start-up log,
// and the test autopilot preloaded to answer message boxes and close the
// window once it is shown.
namespace {

class QrxRun {
 public:
  explicit QrxRun(bool withDeviceLibrary) {
    QDir().mkpath(bin());
    QDir().mkpath(work());
    QDir().mkpath(home());
    QDir().mkpath(tmp());
    QDir().mkpath(dir_.file("runtime"));
    QFile::setPermissions(dir_.file("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFile::copy(QRX_PROGRAM_FILE, bin() + "/QRX"));
    if (withDeviceLibrary) {
      EXPECT_TRUE(QFile::copy(QRX_STANDIN_DEVICELIB_FILE, bin() + "/libZqLARunWL64.so"));
    }
    QFile config(bin() + "/EnvConfig.zqr");
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[SystemLogFile]\r\n" + logFile().toUtf8() + ";\r\n");
  }

  QString bin() const { return dir_.file("bin"); }
  QString work() const { return dir_.file("work"); }
  QString home() const { return dir_.file("home"); }
  QString tmp() const { return dir_.file("tmp"); }
  QString logFile() const { return dir_.file("start.log"); }
  QString reportFile() const { return dir_.file("report.txt"); }
  QString journalFile() const { return dir_.file("journal.txt"); }
  QString workTemp() const { return home() + "/Documents/Telvo/QRX/Temp"; }

  void setEnv(const QString& name, const QString& value) { extraEnv_.insert(name, value); }

  void start(const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home());
    env.insert("XDG_CONFIG_HOME", home() + "/.config");
    env.insert("XDG_RUNTIME_DIR", dir_.file("runtime"));
    env.insert("TMPDIR", tmp());
    // No login manager, whatever the test machine runs.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir_.file("no-system-bus"));
    env.insert("LD_PRELOAD", QRX_AUTOPILOT_FILE);
    env.insert("QRX_AUTOPILOT_REPORT", reportFile());
    env.insert("QRX_STANDIN_JOURNAL", journalFile());
    // A sanitizer build of QRX must accept the preloaded autopilot ahead of
    // its runtime.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
    for (auto it = extraEnv_.cbegin(); it != extraEnv_.cend(); ++it) env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(work());
    process_.start(bin() + "/QRX", arguments);
    ASSERT_TRUE(process_.waitForStarted());
  }

  // Exit code, or -1 when it did not end normally in time.
  int finish() {
    if (!process_.waitForFinished(60000)) {
      process_.kill();
      process_.waitForFinished();
      return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

  int run(const QStringList& arguments = {}) {
    start(arguments);
    return finish();
  }

  QByteArray standardOutput() { return process_.readAllStandardOutput(); }
  // Lines the program wrote to standard error, without the offscreen
  // platform's notes on what it cannot do.
  QStringList errorLines() {
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(process_.readAllStandardError()).split('\n', Qt::SkipEmptyParts))
      if (!line.startsWith("This plugin does not support")) lines << line;
    return lines;
  }
  qint64 pid() const { return process_.processId(); }

  // The texts of the start-up log; every line must have the log's form.
  QStringList logLines() const {
    QStringList texts;
    const QByteArray all = readFile(logFile());
    if (!all.endsWith("\r\n")) ADD_FAILURE() << "log does not end with CR LF";
    static const QRegularExpression form(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] (.*)$)");
    for (const QByteArray& line : all.split('\n')) {
      if (line.isEmpty()) continue;
      EXPECT_TRUE(line.endsWith('\r')) << line.constData();
      const auto match = form.match(QString::fromUtf8(line.chopped(1)));
      EXPECT_TRUE(match.hasMatch()) << line.constData();
      texts << match.captured(1);
    }
    return texts;
  }
  QStringList reportLines() const { return lines(reportFile()); }
  QStringList journalLines() const { return lines(journalFile()); }

  static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  static QStringList lines(const QString& path) {
    return QString::fromUtf8(readFile(path)).split('\n', Qt::SkipEmptyParts);
  }

  TempDir dir_;
  QProcess process_;
  QMap<QString, QString> extraEnv_;
};

const QStringList kUntilDeviceBinding = {
    "Application started",
    "Initializing main window",
    "Main window created",
    "Preparing main window",
    "Checking whether to reopen the last session",
    "Startup file check complete",
    "Initializing device manager",
    "Loading device driver library",
};

TEST(QrxProgramTest, VersionAndHelp) {
  QrxRun qrx(false);
  EXPECT_EQ(qrx.run({"--version"}), 0);
  EXPECT_EQ(qrx.standardOutput(), "Sylvanter 2.2.8\n");
  EXPECT_EQ(qrx.run({"--help"}), 0);
  const QString help = QString::fromUtf8(qrx.standardOutput());
  EXPECT_TRUE(help.contains(QRegularExpression(R"(--host <type>\s+Select ZqVISA server host <type>)")))
      << help.toStdString();
  EXPECT_TRUE(help.contains(QRegularExpression(R"(--port <port>\s+Select ZqVISA host <port>)")))
      << help.toStdString();
  EXPECT_TRUE(help.contains("Sylvanter"));
}

TEST(QrxProgramTest, WithoutDeviceLibraryShowsTheMessageAndEndsWithZero) {
  QrxRun qrx(false);
  EXPECT_EQ(qrx.run(), 0);
  EXPECT_EQ(qrx.logLines(), kUntilDeviceBinding);
  EXPECT_EQ(
      qrx.reportLines(),
      QStringList{"message-box 3 QRX | The Program can't start because libZqLARunW64.so is missing from your "
                  "computer. Try reinstalling the program to fix this problem."});
}

TEST(QrxProgramTest, StartsWithTheDeviceLibraryAndShutsDownInOrder) {
  QrxRun qrx(true);
  EXPECT_EQ(qrx.run(), 0);
  const QStringList afterBinding = {
      "Device driver library loaded",
      "Stand-in device library initialised",
      "Preparing device manager",
      "Applying viewer mode setting",
      "Scanning for connected devices",
      "Device manager ready, starting main window",
      "Starting application",
      "Suspend and resume notices not available: no connection to the login manager's bus",
      "Checking for stacked devices",
      "Startup complete",
      "Main window ready",
      "Application closing, shutting down device manager",
  };
  EXPECT_EQ(qrx.logLines(), kUntilDeviceBinding + afterBinding);
  EXPECT_EQ(qrx.reportLines(),
            (QStringList{"main-window Telvo Sylvanter     (Ver:2.2.8, Demo mode)", "close main window"}));
  // A start and a shut-down print nothing: no Qt warning, no debug chatter.
  EXPECT_EQ(qrx.errorLines(), QStringList());
  EXPECT_EQ(qrx.journalLines(),
            (QStringList{"paSetSystemLogCallback set", "Init 1", "paViewerMode 0", "paInitExt handle",
                         "paDevQueryCnt 0", "paDevQueryCnt 0", "paEnableDL_FW 1", "paClose", "Close",
                         "paSetSystemLogCallback cleared"}));
}

TEST(QrxProgramTest, FileExitGoesThroughTheCloseHandling) {
  QrxRun qrx(true);
  qrx.setEnv("QRX_AUTOPILOT_EXIT", "1");
  EXPECT_EQ(qrx.run(), 0);
  EXPECT_EQ(qrx.reportLines().value(1), "trigger File > Exit");
  EXPECT_EQ(qrx.logLines().value(qrx.logLines().size() - 1),
            "Application closing, shutting down device manager");
}

TEST(QrxProgramTest, CommandLineFileIsTakenInsteadOfTheLastSession) {
  QrxRun qrx(false);
  EXPECT_EQ(qrx.run({"first.KWF", "second.KWF"}), 0);
  const QStringList log = qrx.logLines();
  EXPECT_TRUE(log.contains("Opening file specified on the command line"));
  EXPECT_TRUE(log.contains("Command-line file loaded"));
  EXPECT_FALSE(log.contains("Checking whether to reopen the last session"));
}

// A configuration file in the folder the program is started from is not the
// program's: it must neither redirect the settings nor name a file to empty.
TEST(QrxProgramTest, ConfigurationInTheStartFolderIsIgnored) {
  QrxRun qrx(false);
  const QString victim = qrx.work() + "/precious.txt";
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    QFile planted(qrx.work() + "/EnvConfig.zqr");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("[SystemLogFile]\r\n" + victim.toUtf8() + ";\r\n[DocumentFolder]\r\n" +
                  qrx.work().toUtf8() + "/elsewhere;\r\n");
  }
  EXPECT_EQ(qrx.run(), 0);
  EXPECT_EQ(QrxRun::readFile(victim), "keep me");
  EXPECT_FALSE(QFileInfo::exists(qrx.work() + "/elsewhere"));
  EXPECT_TRUE(QFileInfo::exists(qrx.home() + "/Documents/Telvo/QRX"));
  EXPECT_EQ(qrx.logLines().value(0), "Application started");
}

// A second instance starting up cleans the temporary folders, but must not
// touch the files of the first one, which still runs.
TEST(QrxProgramTest, SecondInstanceSparesTheFirstInstancesTemporaryFiles) {
  QrxRun first(true);
  first.setEnv("QRX_AUTOPILOT_CLOSE_MS", "60000");
  first.start();
  QElapsedTimer waited;
  waited.start();
  while (first.reportLines().isEmpty() && waited.elapsed() < 30000) QThread::msleep(50);
  ASSERT_FALSE(first.reportLines().isEmpty()) << "the first instance did not show its window";
  const QString liveFile = first.workTemp() + "/" + QString::number(first.pid()) + "/Zq1.tmp";
  QDir().mkpath(QFileInfo(liveFile).path());  // made on first use by the instance
  {
    QFile f(liveFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString leftover = first.workTemp() + "/999999999/Zq5.tmp";
  QDir().mkpath(first.workTemp() + "/999999999");
  QFile(leftover).open(QIODevice::WriteOnly);
  const QString staleSystemTemp = first.tmp() + "/Telvo Sylvanter.a1b2c3";
  QFile(staleSystemTemp).open(QIODevice::WriteOnly);
  const QString notOurs = first.tmp() + "/Telvo Sylvanterx";
  QFile(notOurs).open(QIODevice::WriteOnly);

  // The second instance shares home and system temporary folder; it has no
  // device library, so it ends after its clean-up.
  QrxRun second(false);
  second.setEnv("HOME", first.home());
  second.setEnv("XDG_CONFIG_HOME", first.home() + "/.config");
  second.setEnv("TMPDIR", first.tmp());
  EXPECT_EQ(second.run(), 0);

  EXPECT_TRUE(QFile::exists(liveFile));
  EXPECT_FALSE(QFile::exists(leftover));
  EXPECT_FALSE(QFile::exists(staleSystemTemp));
  EXPECT_TRUE(QFile::exists(notOurs));

  QProcess::execute("kill", {QString::number(first.pid())});
  first.finish();
}

}  // namespace

namespace {

// The working directory's files of a run (the default working directory
// lies below the private home folder).
QString FindBelow(const QString& root, const QString& name) {
  QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories);
  return it.hasNext() ? it.next() : QString();
}

}  // namespace

// With "Load Last Environment on Software Start" on, a page open at close is
// saved as Tab0.KWF and listed in LastEnvironment.zqr; the next start opens
// it again.
TEST(QrxProgramTest, PageOpenAtCloseIsReopenedAtTheNextStart) {
  QrxRun qrx(true);
  const QString settings = qrx.home() + "/Documents/Telvo/QRX";
  ASSERT_TRUE(QDir().mkpath(settings));
  QFile options(settings + "/EnvSettings.zqr");
  ASSERT_TRUE(options.open(QIODevice::WriteOnly));
  options.write("[Load Last Environment on Software Start]\r\n1;\r\n");
  options.close();

  qrx.setEnv("QRX_AUTOPILOT_INVOKE", "onAddLA_triggered");
  qrx.setEnv("QRX_AUTOPILOT_CLOSE_MS", "3000");
  qrx.setEnv("QRX_AUTOPILOT_ANSWER", "No");  // do not save the new page
  ASSERT_EQ(qrx.run(), 0);
  QStringList report = qrx.reportLines();
  EXPECT_TRUE(report.contains("pages 1: Logic Analyzer-untitled1.KWF*")) << report.join('\n').toStdString();
  const QString last = FindBelow(qrx.home(), "LastEnvironment.zqr");
  const QString tab0 = FindBelow(qrx.home(), "Tab0.KWF");
  ASSERT_FALSE(last.isEmpty());
  ASSERT_FALSE(tab0.isEmpty());
  const QByteArray listed = QrxRun::readFile(last);
  EXPECT_TRUE(listed.contains("[ENV_PAGE_COUNT]\r\n1;")) << listed.constData();
  EXPECT_TRUE(listed.contains(tab0.toUtf8())) << listed.constData();
  EXPECT_TRUE(qrx.journalLines().contains("paSetDemoModel 0 222 1"));

  QFile::remove(qrx.reportFile());
  qrx.setEnv("QRX_AUTOPILOT_INVOKE", "");
  qrx.setEnv("QRX_AUTOPILOT_CLOSE_MS", "1000");
  ASSERT_EQ(qrx.run(), 0);
  report = qrx.reportLines();
  EXPECT_TRUE(report.contains("pages 1: Logic Analyzer-Tab0.KWF")) << report.join('\n').toStdString();
  EXPECT_TRUE(qrx.logLines().contains("File loaded successfully"));
}
