#include <QCommandLineParser>
#include <QDateTime>
#include <QMessageBox>
#include <QMetaType>
#include <cstdlib>
#include <memory>

#include "device/DeviceLibrary.h"
#include "app/KVLMainWindow.h"
#include "core/ProgramConfig.h"
#include "app/CtrlKeyWatcher.h"
#include "pa/QRX_FW_TRIG_INFO.h"
#include "pa/dialogs/TrademarkNotices.h"
#include "app/StaleTempFiles.h"
#include "app/StartupFileChoice.h"
#include "core/Version.h"
#include "core/ViewerMode.h"
#include "core/WorkDirectories.h"
#include "app/ZqApplication.h"
#include "remote/ZqVISA.h"
#include "core/logging/ZqLogger.h"
#include "core/logging/cSystemLog.h"
#include "dso/link/CurrentStackDso.h"
#include "app/myStyle.h"
#include "pa/framework/WidgetSources.h"

namespace {

void log(const char* text, int line) { WriteSystemLog(1, text, line); }

void showTempCleanupError() {
  QMessageBox::warning(
      nullptr, "File Access Error",
      "Unable to remove temporary file or directory, please check your environment settings and "
      "make sure the working directory is accessible!",
      QMessageBox::Ok);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Per-screen scale factors from the platform (Qt 5.15's form of a device
  // pixel ratio of "auto").
  qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
  QCoreApplication::setOrganizationName(QRX_ORGANIZATION_NAME);
  QCoreApplication::setApplicationName(QRX_APPLICATION_NAME);
  QCoreApplication::setApplicationVersion(QRX_VERSION_TEXT);
  std::srand(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));

  auto app = std::make_unique<ZqApplication>(argc, argv);
  Q_INIT_RESOURCE(app);

  // The program logger stays silent unless something switches it on again.
  // Its outputs go off before the level is set, so the empty entry that
  // setting the level writes does not reach standard output.
  ZqLogger::setEnabled(false, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setToFile(false, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setToStandardOutput(false, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setLevel(ZqLogger::Warning);

  auto systemLog = std::make_unique<cSystemLog>(GetSystemLogFile());
  SystemLogInstance = systemLog.get();
  log("Application started", __LINE__);

  auto parser = std::make_unique<QCommandLineParser>();
  parser->setApplicationDescription(QRX_APPLICATION_NAME);
  parser->addVersionOption();
  parser->addHelpOption();
  const QCommandLineOption hostOption("host", "Select ZqVISA server host <type>", "type");
  const QCommandLineOption portOption("port", "Select ZqVISA host <port>", "port");
  parser->addOption(hostOption);
  parser->addOption(portOption);
  parser->process(*app);
  const QStringList files = parser->positionalArguments();
  RemoteServerStart remote;
  remote.host = parser->value(hostOption);
  bool portOk = false;
  const ushort port = parser->value(portOption).toUShort(&portOk, 10);
  remote.port = portOk ? port : 0;

  auto window = std::make_unique<KVLMainWindow>(&remote, nullptr);
  QObject::connect(window.get(), &KVLMainWindow::exited, app.get(), &QCoreApplication::quit);
  ZqVISA* server = app->server();
  QObject::connect(server, &ZqVISA::receivedCommand, window.get(), &KVLMainWindow::receivedCommand);
  QObject::connect(window.get(), &KVLMainWindow::storeResponse, server, &ZqVISA::storeResponse);
  QObject::connect(server, &ZqVISA::receivedJSONFile, window.get(), &KVLMainWindow::receivedJSONFile);
  QObject::connect(server, &ZqVISA::requestJSONFile, window.get(), &KVLMainWindow::requestJSONFile);
  QObject::connect(window.get(), &KVLMainWindow::storeJSONResponse, server, &ZqVISA::storeJSONResponse);
  app->setQuitOnLastWindowClosed(false);
  qRegisterMetaType<QRX_FW_TRIG_INFO>("QRX_FW_TRIG_INFO");
  qRegisterMetaType<QRX_FW_TRIG_INFO>("QRX_FW_TRIG_INFO&");
  app->installEventFilter(new CtrlKeyWatcher(app.get()));
  InstallWidgetSources();

  log("Preparing main window", __LINE__);
  app->setWheelScrollLines(1);
  app->setStyle(new myStyle);
  const QIcon icon(":/icon/res/XRN_AP.png");
  app->setWindowIcon(icon);  // the splash shows it too
  window->setWindowIcon(icon);
  window->hide();

  if (!IsViewerMode()) {
    const bool staleRemoved = RemoveStaleTempFiles();
    const bool tempCleaned = CleanWorkTempDirectory();
    if (!staleRemoved || !tempCleaned) showTempCleanupError();
  }

  const StartupFileChoice startup = StartupFileChoice::Decide(files);
  window->StartupFile = startup.file;
  window->RestorePending = startup.restorePending;
  window->NextLastPageIndex = 0;

  MainWindowNativeHandle = static_cast<uint64_t>(window->winId());

  log("Initializing device manager", __LINE__);
  int exitCode = 0;
  if (InitDeviceLibrary()) {
    log("Device manager ready, starting main window", __LINE__);
    window->Start();
    log("Main window ready", __LINE__);
    exitCode = app->exec();
    log("Application closing, shutting down device manager", __LINE__);
    CloseDeviceLibrary();
  }

  // A connected oscilloscope driver says goodbye to its instrument while
  // its instrument library is still there.
  ReplaceCurrentStackDso(nullptr, 0);
  SystemLogInstance = nullptr;
  window.reset();
  parser.reset();
  systemLog.reset();
  app.reset();
  return exitCode;
}
