#include "app/KVLMainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QThread>
#include <QThreadPool>

#include "app/InstallDsoDialogHooks.h"
#include "app/PageKinds.h"
#include "app/PowerEventMonitor.h"
#include "app/ZqApplication.h"
#include "app/cDeviceManager.h"
#include "app/cMemManager.h"
#include "app/cStartupThread.h"
#include "core/PathUtil.h"
#include "core/Version.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"
#include "dso/dialogs/DsoStackMenu.h"
#include "pa/dialogs/PAAboutDlg.h"
#include "pa/dialogs/PAInitDlg.h"
#include "pages/VirtualSubWindow.h"
#include "trigger/sweep/AdvTrigSetting.h"
#include "ui_KVLMainWindow.h"
#include "widgets/dialogs/ReportToTelvoDlg.h"

namespace {
const int kLogLevel = 3;
void log(const char* text, int line) { WriteSystemLog(kLogLevel, text, line); }
}  // namespace

KVLMainWindow::KVLMainWindow(const RemoteServerStart* start, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::KVLMainWindow>()) {
  ui_->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui_->lbLAModeStyleCarrier->hide();
  ui_->lbPAModeStyleCarrier->hide();
  // File > Close also takes the platform's close key.
  ui_->actionClose->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));

  log("Initializing main window", __LINE__);
  setAccessibleName("KVLMainWindow");
  RegisterProgramPageKinds();
  QThreadPool::globalInstance()->setMaxThreadCount(16);

  // Exit goes through closeEvent like closing the window, so the save prompt
  // and the stored page list are never skipped.
  connect(ui_->actionExit, &QAction::triggered, this, &QWidget::close);
  connect(this, &KVLMainWindow::sig_SubWinClose, this, &KVLMainWindow::on_CheckToolbarEnable,
          Qt::QueuedConnection);
  connect(ui_->actionNew_LA, &QAction::triggered, this, &KVLMainWindow::onAddLA_triggered);
  connect(ui_->actionNew_PA, &QAction::triggered, this, &KVLMainWindow::onAddPA_triggered);
  connect(ui_->actionImport, &QAction::triggered, this, &KVLMainWindow::onImportSetting);
  connect(ui_->actionSave, &QAction::triggered, this, [this] { onSave_triggered(); });
  connect(ui_->actionSave_As, &QAction::triggered, this, &KVLMainWindow::onSaveAs_triggered);
  connect(ui_->actionSave_All, &QAction::triggered, this, [this] { onSaveAll_triggered(false); });
  connect(ui_->actionOptions, &QAction::triggered, this, &KVLMainWindow::onEnvSettingClicked);
  connect(ui_->actionFont_Settings, &QAction::triggered, this, &KVLMainWindow::onFontSettingClicked);
  ui_->menuTools->addAction(tr("Advanced Trigger Test Settings..."), this, [this] {
    AdvTrigSetting dialog(this);
    dialog.ShowSettings(LoadAdvTrigParams());
    dialog.exec();
  });
  ui_->menuTools->addAction(tr("ZqVISA Manager..."), this, &KVLMainWindow::onVISAMonitorClicked);
  connect(ui_->actionHelpAbout, &QAction::triggered, this, &KVLMainWindow::onHelpMenuAbout);
  connect(ui_->actionHelpSupport, &QAction::triggered, this, &KVLMainWindow::onHelpMenuSupport);
  connect(ui_->actionHelpZiziderovLibrary, &QAction::triggered, this,
          &KVLMainWindow::onHelpMenuZiziderovLibrary);
  (new DsoStackMenu(this))->AddTo(ui_->menuBar);
  InstallDsoDialogHooks();

  deviceManager_ = std::make_unique<cDeviceManager>();
  memManager_ = std::make_unique<cMemManager>();
  pageFileVersion = 12;
  LoadSystemEnv();
  memManager_->SetMemoryPercent(unsigned(memoryPercent));

  SetupTabBar();
  threadPool_ = new QThreadPool(this);
  setAcceptDrops(true);
  CreateStartPage();

  UpdateWindowTitle();
  log("Main window created", __LINE__);

  // The table is handed over even without a transport: one can be started
  // later from the remote-control monitor.
  HandOverCommandTable();
  if (start) {
    remoteStart_ = *start;
    hasRemoteStart_ = true;
    StartRemoteServer();
  }
  if (auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance())) {
    app->ConfigTypeTable().table = JsonConfigTypeTable;
    app->ConfigTypeTable().count = JsonConfigTypeCount;
  }
}

KVLMainWindow::~KVLMainWindow() {
  // Pages are children of the page area; they go before the managers their
  // close handling reaches.
  Closing = true;
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) delete sub;
}

QMdiArea* KVLMainWindow::mdiArea() const { return ui_->mdiArea; }

void KVLMainWindow::UpdateWindowTitle() {
  QString product;
  switch (DeviceFamily) {
    case 1:
      product = "Telvo Sylvanter";
      break;
    case 2:
      product = "Telvo Logic Analyzer";
      break;
    default:
      product = "Telvo Sylvanter/Logic Analyzer Series";
      break;
  }
  QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty()) version = QRX_VERSION_TEXT;
  if (deviceManager_ && deviceManager_->DemoMode)
    setWindowTitle(product + "     (Ver:" + version + ", " + tr("Demo mode") + ")");
  else
    setWindowTitle(product + "     (Ver:" + version + ")");
  QCoreApplication::setApplicationName(product);
}

void KVLMainWindow::Start() {
  log("Starting application", __LINE__);
  WindowShown = false;
  CurrentLanguage.clear();
  const QString code = LanguageCodeOf(language);
  LoadLanguage(code.isEmpty() ? QLocale::system().name() : code);

  splash_ = std::make_unique<PAInitDlg>();
  splash_->setWindowTitle("QRX Startup");

  QueryDevicesForPage(deviceManager_.get(), false, false);
  WatchPowerEvents(PowerEventMonitor::ConfiguredBus());
  log("Checking for stacked devices", __LINE__);

  auto* thread = new QThread;
  auto* worker = new cStartupThread(this, StartupDelayMs);
  worker->moveToThread(thread);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(worker, &cStartupThread::finished, thread, &QThread::quit);
  connect(worker, &cStartupThread::finished, worker, &QObject::deleteLater);
  connect(worker, &cStartupThread::finished, splash_.get(), &QWidget::close);
  connect(worker, &cStartupThread::sig_OnStartupBuild, this, &KVLMainWindow::OnStartupBuild);
  connect(worker, &cStartupThread::sig_ShowStartupText, this, &KVLMainWindow::OnShowStartupText);
  connect(thread, &QThread::started, worker, &cStartupThread::process);
  thread->start(QThread::InheritPriority);

  splash_->exec();

  UpdateWindowTitle();
  log("Startup complete", __LINE__);
}

void KVLMainWindow::OnShowStartupText(const QString& text) {
  if (splash_) splash_->ShowStartupText(text);
}

void KVLMainWindow::OnStartupBuild() {
  StartupBuilding = true;
  OpenedPageCount = 0;
  QMdiSubWindow* toActivate = nullptr;
  if (StartupFile.isEmpty()) {
    OnShowStartupText("Load System Environment...");
  } else {
    OnShowStartupText("Load File...");
    DeviceApi::paEnableDL_FW(false);
    if (RestorePending) {
      toActivate = RestoreLastPages();
    } else {
      const QString path = ConvertLawForOpen(NormalizePath(StartupFile), true);
      toActivate = path.isEmpty() ? nullptr : OpenStartupPage(path, 0);
      if (toActivate) {
        toActivate->showMaximized();
        OpenedPageCount = 1;
      }
    }
  }
  DeviceApi::paEnableDL_FW(true);
  // Only now: the restore above must not run the tab-switch handling.
  ConnectPageActivation();

  if (autoGeometry) placeOnScreen();
  showNormal();
  WindowShown = true;
  if (OpenedPageCount > 0) {
    if (toActivate) {
      ui_->mdiArea->setActiveSubWindow(toActivate);
      // The switch handling is off while building, so the page learns here
      // that it is the active one; otherwise it is never parked when the
      // user switches away.
      NotifyPagesActivated(toActivate);
    }
    on_CheckToolbarEnable();
    showMaximized();
  } else {
    OpenedPageCount = 0;
    on_CheckToolbarEnable();
  }
  StartupBuilding = false;
}

void KVLMainWindow::ConnectPageActivation() {
  connect(ui_->mdiArea, &QMdiArea::subWindowActivated, this, &KVLMainWindow::on_subWindowActivated,
          Qt::UniqueConnection);
}

QMdiSubWindow* KVLMainWindow::RestoreLastPages() {
  OpenedPageCount = 0;
  cEnvFile last;
  last.Open(GetWorkingDirectory() + "LastEnvironment.zqr");
  int count = 0;
  int crashedAt = -1;
  last.ReadInt("ENV_PAGE_COUNT", count, 0);
  last.ReadInt("Bad_File", crashedAt, -1);
  // The file is outside input: never more pages than the window can hold.
  count = qBound(0, count, MaxPages);
  QMdiSubWindow* lastAttempt = nullptr;
  int attempts = 0;
  for (int i = 0; i < count; ++i) {
    QString path;
    last.ReadString(QString("ENV_PAGE_%1").arg(i), path, QString());
    // Marked before loading: if loading this page ends the program, the next
    // start knows which page it was.
    last.WriteInt("Bad_File", i);
    // The page whose loading ended the previous run is not loaded again
    // unasked.
    if (i == crashedAt && !AskCrashReportForPage(path)) continue;
    if (!QFileInfo(path).isFile()) continue;
    lastAttempt = OpenStartupPage(path, attempts++);
    if (lastAttempt) {
      ++OpenedPageCount;
      lastAttempt->showMaximized();
    }
  }
  RestorePending = false;
  last.WriteInt("Bad_File", -1);
  return lastAttempt;
}

QMdiSubWindow* KVLMainWindow::OpenStartupPage(const QString& path, int attempt) {
  MakeLoadTargets();
  QMdiSubWindow* result = LoadPageFile(path, attempt);
  for (auto& target : LoadTargets) {
    auto* page = target.second ? qobject_cast<VirtualSubWindow*>(target.second->widget()) : nullptr;
    if (page && page->EndFileLoad() && target.second == result) {
      page->SetModified(false);
      ShowPage(result);
      target.second = nullptr;
      continue;
    }
    DeleteLoadTarget(target.second);
  }
  LoadTargets.clear();
  if (result) result->setWindowState(Qt::WindowMaximized);
  return result;
}

bool KVLMainWindow::AskCrashReportForPage(const QString& path) {
  ReportToTelvoDlg dialog(path, this);
  dialog.exec();
  return dialog.Choice() == ReportToTelvoDlg::ChoiceRetry;
}

void KVLMainWindow::placeOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QSize size(qMin(width(), available.width() * 9 / 10), qMin(height(), available.height() * 9 / 10));
  resize(size);
  move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void KVLMainWindow::closeEvent(QCloseEvent* event) {
  Closing = true;
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) {
    if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget())) emit page->sig_StopCapture(false);
  }
  if (!onSaveAll_triggered(true)) {
    event->ignore();
    Closing = false;
    return;
  }

  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  QMdiSubWindow* active = ui_->mdiArea->activeSubWindow();
  int recorded = 0;
  // The page list has room for kMaxPages; further pages are not recorded.
  for (QMdiSubWindow* sub : subs) {
    auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
    if (!page || recorded >= cSysEnv::kMaxPages) continue;
    pageSerial[recorded] = page->SlotSerial[0];
    pageProtocolId[recorded] = page->ProtocolId;
    pageFile[recorded] = page->FilePath();
    pageActive[recorded] = sub == active;
    ++recorded;
  }
  OpenedPageCount = recorded;
  SaveSystemEnv();
  SaveLastEnvironment();

  on_actionClose_All_triggered();
  if (!ui_->mdiArea->subWindowList().isEmpty()) {
    // A page refused to close.
    event->ignore();
    Closing = false;
    return;
  }
  event->accept();
  emit exited();
}

void KVLMainWindow::on_action_About_triggered() {
  PAAboutDlg about(this);
  about.exec();
}
