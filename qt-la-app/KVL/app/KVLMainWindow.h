#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTranslator>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/RemoteServerStart.h"
#include "core/cSysEnv.h"
#include "pages/PageHost.h"
#include "pages/SAVE_AS_OPTION.h"

class LaSubWindow;
class PASubWindow;
class QMdiArea;
class QMdiSubWindow;
class QAction;
class PowerEventMonitor;
class QSystemTrayIcon;
class QTabBar;
class QThreadPool;
class PAInitDlg;
class PAWaitStopDlg;
class cDeviceManager;
class kvlNewPageWidget;
class kvlStartMenu;
class cMemManager;
class zQDataStream;
class VirtualSubWindow;
class ZqVISAMonitorDlg;
namespace Ui {
class KVLMainWindow;
}

// The one main window of QRX: a multiple-document window whose page area
// holds the logic-analyzer and protocol-analyzer pages. KVLMainWindow.cpp
// holds its life (construction, start-up, close); the page commands, the
// device binding of pages and the open and save commands each have a file
// of their own (KVLMainWindow_Pages.cpp, _Devices.cpp, _Open.cpp,
// _Save.cpp).
class KVLMainWindow : public QMainWindow, public cSysEnv, public PageHost {
  Q_OBJECT
 public:
  // start: how to start the remote-control server, or null for a hidden
  // helper window that hosts pages without a server.
  explicit KVLMainWindow(const RemoteServerStart* start, QWidget* parent = nullptr);
  ~KVLMainWindow() override;

  // Runs the start-up splash and its worker; returns once the window is shown
  // and the splash has closed.
  void Start();

  void UpdateWindowTitle();
  // Installs the user-interface translation of a language code ("zh_TW")
  // and tells the device library; codes of the language table become the
  // Language setting.
  void LoadLanguage(const QString& code);
  // The code of a Language setting; empty outside the table.
  static QString LanguageCodeOf(int language);
  QString CurrentLanguage;

  static QStringList ReadVisaCommandHistory();
  // True only when transport type, address and port were all stored; an
  // unknown type text leaves *hostType as the caller set it.
  static bool ReadVisaConfig(int* hostType, QString* ip, short* port);
  static constexpr int kMaxVisaCommands = 10000;

  // Suspend and resume notices from the login manager on that bus
  // ("system", or a D-Bus address).
  void WatchPowerEvents(const QString& busAddress);
  PowerEventMonitor* powerEvents() const { return powerEvents_; }
  // From the system's suspend notice until its resume has been handled.
  static bool Suspended;

  // Opens a page file at start as a page of the page area; null when no
  // page results. attempt counts the files tried so far.
  QMdiSubWindow* OpenStartupPage(const QString& path, int attempt);

  static constexpr int MaxPages = 32;

  cDeviceManager* deviceManager() const { return deviceManager_.get(); }
  cMemManager* memManager() const { return memManager_.get(); }
  QThreadPool* threadPool() const { return threadPool_; }
  QThreadPool* ThreadPool() const { return threadPool_; }
  QMdiArea* mdiArea() const;
  PAInitDlg* splash() const { return splash_.get(); }
  const RemoteServerStart& remoteServerStart() const { return remoteStart_; }

  // Page management.
  // Makes a page of a registered kind (the new-page commands); live: a
  // live logic-analyzer page.
  void AddPage(int kind, bool live);
  int PageCount() const;
  VirtualSubWindow* PageAt(int i) const;
  QMdiSubWindow* CurrentSubWindow();
  VirtualSubWindow* ActivePage() const;
  QMdiSubWindow* FindStackDsoWaitingPage() const;
  bool ConfirmPageLimit();
  void ShowPage(QMdiSubWindow* sub);
  void ActivatePage(QMdiSubWindow* sub);
  void ForceActivatePage(QMdiSubWindow* sub);
  void NotifyPagesActivated(QMdiSubWindow* active);
  // Tab switches activate their page from here on; start-up makes the
  // connection once the last run's pages are back.
  void ConnectPageActivation();
  void CancelPageLoad();
  void UpdateTabToolTips();
  void SetupTabBar();
  void RefreshTabStates();
  void ApplyPageStyle(bool la);
  bool RefuseWhileWaitingForStackDso();
  void MarkPageSaved(QMdiSubWindow* sub);
  void SetDeviceFamilyFromFile(int family);

  // Device binding of pages.
  bool ConnectPageDevices(QMdiSubWindow* sub, int pageIndex, int kind, bool fromFile);
  bool ReconnectAfterResume();
  bool IsInstrumentFound() const { return InstrumentFound; }

  // Opening files.
  void LoadFile(const QString& path, int index, bool* loaded);
  QMdiSubWindow* LoadPageFile(const QString& path, int index);
  QMdiSubWindow* ReadPageFileHeader(zQDataStream& stream, const QString& path, qint64 fileLength);
  // A legacy LAW file is first converted into the page file beside it
  // (asking before an existing one is replaced when ask is set); returns
  // the path to open, or an empty path when the user declined or the
  // conversion failed (after telling why).
  QString ConvertLawForOpen(const QString& path, bool ask);
  // A logger recording is offered for conversion into page files first;
  // returns the page file to open, the path itself when it is no logger
  // recording, or an empty path when nothing is to be opened.
  QString ConvertLoggerForOpen(const QString& path);
  // The batch converter's page-file loader: the file's body goes into the
  // page held by la (LA files) or pa (PA files); 1 or 2 for the page that
  // took it, 0 when the file cannot be opened, its header is refused (a PX
  // file has no target) or the body is not read. No device is connected.
  int BatchLoadPageFile(const QString& path, QMdiSubWindow* la, QMdiSubWindow* pa);
  // LoadFile once the logger check and conversion are behind.
  void LoadCheckedFile(const QString& path, int index, bool* loaded);
  void SwitchActivePage(QMdiSubWindow* sub);
  void ReopenNextLastPage();
  // Puts path first in "Recent Files" (at most 20 entries).
  void AddRecentFile(const QString& path);

  // Saving pages.
  bool RunSaveJob(VirtualSubWindow* page, const QString& path, QMdiSubWindow* sub, const QString& suffix);
  void SavePage(VirtualSubWindow* page, QMdiSubWindow* sub, const SAVE_AS_OPTION& option);
  // Steps of Save As after the dialog: run the job, then record the target
  // as the page's file and a recent file only when it was written.
  void SaveAsWithOption(VirtualSubWindow* page, const SAVE_AS_OPTION& option, int recordCount);
  bool SaveLastEnvironment();

  // PageHost.
  kvlStartMenu* startMenu() const { return startPage; }
  kvlNewPageWidget* newPageChooser() const { return newPageWidget; }

  bool IsCurrentPageBusy() override;
  bool IsClosing() const override { return Closing; }
  bool SavePageBeforeClose(QMdiSubWindow* sub) override;
  void NotifySubWinClose() override;
  void ReleaseUnusedDevice(VirtualSubWindow* page, int slotNumber) override;
  void UpdateAvailableMemory() override;
  void AutoSavePage(QMdiSubWindow* sub, bool paLogger) override;
  void PageCaptureStopped(VirtualSubWindow* page) override;
  int FileJobProgress() const override { return FileProgress; }
  void SetFileJobProgress(int progress) override { FileProgress = progress; }
  QStringList RecentFileList() override;
  void OpenFileFromPage(const QString& path) override;
  void ChangeLanguageFromPage(const QString& code) override { LoadLanguage(code); }
  bool IsRemoteCommandRunning() const override { return RemoteCommandRunning; }

  // Written only by the GUI thread, polled by the start-up worker.
  std::atomic<bool> WindowShown{false};
  QString StartupFile;
  bool RestorePending = false;
  int NextLastPageIndex = 0;
  bool Closing = false;
  bool StartupBuilding = false;
  bool Running = false;
  bool InstrumentFound = false;
  bool RemoteCommandRunning = false;
  int pageFileVersion = 12;
  bool autoGeometry = true;
  int startPageState = 2;
  // True while resizeEvent runs on_CheckToolbarEnable.
  bool InResizeHandling = false;
  // How long the start-up worker waits before it reports; tests shorten it.
  int StartupDelayMs = 3000;
  bool WorkDirCheckPending = true;
  // The page (its capture controller) that last reported a stacked
  // oscilloscope.
  QPointer<QObject> StackDsoPage;
  // The open remote-control monitor, null when there is none.
  QPointer<ZqVISAMonitorDlg> VisaMonitorDialog;
  QTabBar* mdiTabBar = nullptr;
  QSystemTrayIcon* trayIcon = nullptr;
  // Free bytes of the volume of a folder; tests replace it.
  static std::function<quint64(const QString&)> FreeBytesOfFolder;
  // Once after start-up: offers another working directory when this one is
  // short of space or cannot be written.
  void CheckWorkingDirectory();

  std::atomic<int> FileProgress{0};
  std::atomic<bool> FileJobOk{false};
  int FileSaveError = 0;
  int LoadError = 0;
  int SaveAllAnswer = 0;
  // The candidate pages of the page file being opened, one per registered
  // page kind in the registry's order; the page of the header's kind
  // takes the file.
  std::vector<std::pair<int, QPointer<QMdiSubWindow>>> LoadTargets;
  // The page the last open command loaded, for its layout restore.
  QPointer<QMdiSubWindow> LastLoadedPage;

 signals:
  void exited();
  void sig_SubWinClose();
  void sig_ForceStop();
  void sig_OnFileProcStart(bool loading, const QString& fileName);
  // Replies to the remote-control server, exactly one per request.
  void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QByteArray& baResponse);
  void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, const QString& strConfigType,
                         const QByteArray& baResponse);

 public slots:
  void OnStartupBuild();
  void OnShowStartupText(const QString& text);

  void onAddLA_triggered_Default();
  void onAddLA_triggered();
  void onAddLA_Live_triggered();
  void onAddPA_triggered();
  void on_actionClose_triggered();
  void on_actionClose_All_triggered();
  void on_subWindowActivated(QMdiSubWindow* sub);
  void on_CheckToolbarEnable();
  void onSubWndSetCapture(bool enable);
  void onSubWndAteModeChanged(bool ate);

  void on_actionOpen_triggered();
  void slot_actionOpenSelFile_triggered(const QString& file);
  void onOpenFile(const QString& fileName);
  // File > Import: a foreign capture becomes a page file that opens as a page.
  void onImportSetting();
  void onResumeLast_triggered();
  // The start page's edited "Recent Files" list.
  void onUpdateRecentFileList(const QStringList& iaRecentFileList);

  void onSave_triggered();
  bool onSave_triggered(QMdiSubWindow* sub);
  void onSaveAs_triggered();
  bool onSaveAll_triggered();
  bool onSaveAll_triggered(bool close);
  void onAutoSave_triggered();
  bool onAutoSave_triggered(QMdiSubWindow* sub);
  void onAutoSave_triggered(QMdiSubWindow* sub, bool paLogger);

  void on_action_About_triggered();
  void on_actionCh2Language(QString& code);
  // Help and commands of the main window itself (KVLMainWindow_Commands.cpp).
  void onHelpMenuAbout();
  void onHelpMenuZiziderovLibrary();
  void onHelpMenuSupport();
  void on_actionRun_triggered();
  void on_actionStop_triggered();
  void on_actionPause_triggered();
  void UpdateStatusBar();
  void onSaveAnalog_triggered();
  void onSysTrayIconMenuTrigger(QAction* pAction);
  // A capture controller reports the stacked oscilloscope it uses (empty
  // serial number: none any more).
  void onDsoStackUpdate(const QString& strSN, int iChNum);
  // The machine goes to sleep: the analyzers are let go and the window
  // waits. After the resume they are bound again.
  void OnSystemSuspending();
  void OnSystemResumed();

  // Settings dialogs (KVLMainWindow_Settings.cpp): the pages receive the
  // changed option indexes, or the font change code, once a dialog is
  // accepted.
  void onEnvSettingClicked();
  void onFontSettingClicked();

  // Remote control (KVLMainWindow_Remote.cpp).
  void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, const QStringList& iaPara,
                       const QStringList& iaRegExpStr);
  void receivedJSONFile(uint uiJobId, const QByteArray& baPayload);
  // The remote-control monitor's command history and last transport
  // settings, kept in UserEnv_LA.zqr (host types: 4 TCP, 8 gRPC).
  void on_VISAMonitorSaveCommand(const QStringList& strCommands);
  void on_VISAMonitorSaveConfig(unsigned uiHostType, const QString& strIP, quint16 uiPort);
  // Opens the remote-control monitor "ZqVISA Manager", or raises the open one.
  void onVISAMonitorClicked();
  void requestJSONFile(uint uiJobId, int iConfigType, qint64 i64Count);

 public:
  // Remote commands (KVLMainWindow_Remote.cpp: pre-check and dispatch; the
  // handlers in KVLMainWindow_CmdWindow.cpp, _CmdFile.cpp, _CmdLaCapture.cpp
  // _CmdLaView.cpp, _CmdLaReports.cpp and _CmdPaSettings.cpp). A handler takes the parameters and an answer
  // text and returns 0 (done), 1 (the answer text is the reply) or a status code.
  using RemoteHandler = int (KVLMainWindow::*)(const QStringList& iaPara, QString& strOut);
  // 0 when the window and its current page meet the accumulated path bits,
  // else the status code of the first requirement they miss.
  int CheckCommandState(uint uiFlag);
  // The handler of a function index; null for indexes without one.
  static RemoteHandler HandlerOf(uint uiFnpIndex);
  // Runs the command of a function index as receivedCommand does after the
  // pre-check; 9998 when there is nothing to run.
  int RunCommand(uint uiFnpIndex, const QStringList& iaPara, QString& strOut);

  int CmdIdnQuery(const QStringList& iaPara, QString& strOut);
  int CmdStbQuery(const QStringList& iaPara, QString& strOut);
  int CmdWindowSizeQuery(const QStringList& iaPara, QString& strOut);
  int CmdWindowSize(const QStringList& iaPara, QString& strOut);
  int CmdWindowScreenQuery(const QStringList& iaPara, QString& strOut);
  int CmdWindowScreen(const QStringList& iaPara, QString& strOut);
  int CmdWindowHide(const QStringList& iaPara, QString& strOut);
  int CmdWindowShow(const QStringList& iaPara, QString& strOut);

  int CmdFileLoad(const QStringList& iaPara, QString& strOut);
  int CmdFileLoadlogStarttimeQuery(const QStringList& iaPara, QString& strOut);
  int CmdFileLoadlogEndtimeQuery(const QStringList& iaPara, QString& strOut);
  int CmdFileLoadlogSplitcntQuery(const QStringList& iaPara, QString& strOut);
  int CmdFileSave(const QStringList& iaPara, QString& strOut);
  int CmdFileClose(const QStringList& iaPara, QString& strOut);
  int CmdFileSaveimage(const QStringList& iaPara, QString& strOut);
  int CmdFileSelectpage(const QStringList& iaPara, QString& strOut);
  int CmdFileAddpage(const QStringList& iaPara, QString& strOut);

  int CmdLaCaptureStart(const QStringList& iaPara, QString& strOut);
  int CmdLaCaptureStop(const QStringList& iaPara, QString& strOut);
  int CmdLaCaptureTriggeredQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCaptureProgressQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCaptureStatusQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCaptureModeQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureSampleratelistQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureSamplerateQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureSamplerate(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureChannelwidthlistQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureChannelwidth(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureTransitionalstorage(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureTriggertype(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureMode(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureLoggerdirQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureLoggerdir(const QStringList& iaPara, QString& strOut);
  int CmdLaICaptureLoggerfileQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaTriggerJsonLoad(const QStringList& iaPara, QString& strOut);

  int CmdLaWaveformScale(const QStringList& iaPara, QString& strOut);
  int CmdLaWaveformMoveto(const QStringList& iaPara, QString& strOut);
  int CmdLaWaveformStore(const QStringList& iaPara, QString& strOut);
  int CmdLaWaveformRestore(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorDelete(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorSearchStart(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorSearchSetByedge(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorSearchSetBytime(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorSearchSetByvaluematch(const QStringList& iaPara, QString& strOut);
  int CmdLaCursorSearchSetSearchpulsewidth(const QStringList& iaPara, QString& strOut);
  int CmdLaWindowsizeWaveformsize(const QStringList& iaPara, QString& strOut);
  int CmdLaWindowsizeReportsize(const QStringList& iaPara, QString& strOut);

  // Report tables (KVLMainWindow_CmdLaReports.cpp).
  int CmdLaDecodereportNameQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportCountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportRowcountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportColumncountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportDataQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportSave(const QStringList& iaPara, QString& strOut);
  int CmdLaDecodereportSelect(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportRowcountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportColumncountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportDataQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportSave(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportSelect(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportColumnheaderQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaTransitionreportCursorpositionQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportRowcountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportColumncountQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportDataQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportSave(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportColumnheaderQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportColumnheaderQuery(const QStringList& iaPara, QString& strOut);

  // Customized-report fetch list (KVLMainWindow_CmdLaFetch.cpp).
  int CmdLaCustomizedreportFetchPrepare(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportFetchLabellistQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportFetchColumnlistQuery(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportFetchClearselect(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportFetchSelect(const QStringList& iaPara, QString& strOut);

  int CmdLaConnectionStackdso(const QStringList& iaPara, QString& strOut);
  int CmdLaConnectionSkew(const QStringList& iaPara, QString& strOut);
  int CmdLaConnectionExportdso(const QStringList& iaPara, QString& strOut);
  int CmdLaConnectionUnstackdso(const QStringList& iaPara, QString& strOut);
  int CmdLaCustomizedreportFetchApply(const QStringList& iaPara, QString& strOut);
  int CmdLaMeasurementreportRefresh(const QStringList& iaPara, QString& strOut);

  int CmdPaCaptureStart(const QStringList& iaPara, QString& strOut);
  int CmdPaCaptureStop(const QStringList& iaPara, QString& strOut);
  // Protocol and settings of a PA page (KVLMainWindow_CmdPaSettings.cpp).
  int CmdPaCaptureStatusQuery(const QStringList& iaPara, QString& strOut);
  int CmdPaProtocolQuery(const QStringList& iaPara, QString& strOut);
  int CmdPaProtocolListQuery(const QStringList& iaPara, QString& strOut);
  int CmdPaSettingJsonLoad(const QStringList& iaPara, QString& strOut);
  int CmdPaSettingJsonSave(const QStringList& iaPara, QString& strOut);
  int CmdPaSettingFwparamQuery(const QStringList& iaPara, QString& strOut);
  // The statistics tree of a PA page (KVLMainWindow_CmdPaStatistics.cpp).
  int CmdPaStatisticsCountQuery(const QStringList& iaPara, QString& strOut);
  int CmdPaStatisticsDataQuery(const QStringList& iaPara, QString& strOut);
  int CmdPaStatisticsRecordQuery(const QStringList& iaPara, QString& strOut);
  // The settings import of "*PA:SETTING:JSON:LOAD": 0 or the status code;
  // a document refused before the protocol changes leaves the page as it was.
  int ApplyPaSettingsJson(PASubWindow* page, const QByteArray& bytes);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // The hidden LA page of a running logger conversion; null otherwise.
  LaSubWindow* m_pLogCvtPage = nullptr;

 private:
  // First normal showing: the form's size, kept within the screen, centred.
  void placeOnScreen();
  // The start page and the new-page chooser (KVLMainWindow_StartPage.cpp).
  void CreateStartPage();
  void ShowStartPage();
  // Pages shown while the page area is hidden are never activated: the
  // area comes first.
  void ShowPageArea();
  // Tab close buttons go while any page runs in ATE mode.
  void UpdateTabCloseButtons();
  void PlaceNewPageChooser();
  // Reopens the pages listed in LastEnvironment.zqr with its crash guard;
  // returns the result of the last load attempt.
  QMdiSubWindow* RestoreLastPages();
  // The crash report question for the page file whose loading ended the
  // previous run; true when it is to be loaded again.
  bool AskCrashReportForPage(const QString& path);
  // The shared steps of the new-page commands.
  // True (and the command re-posted) while another page is being made.
  bool DeferWhileCreatingPage(void (KVLMainWindow::*command)());
  void HandOverCommandTable();
  // Starts the transport that the command line asks for.
  void StartRemoteServer();
  QMdiSubWindow* AddSubWindow(VirtualSubWindow* page);
  void PrepareForOpen();
  void DeleteLoadTarget(QPointer<QMdiSubWindow>& target);
  // Makes the hidden candidate pages of a page file (LoadTargets).
  void MakeLoadTargets();
  QMdiSubWindow* LoadTargetOf(int kind) const;
  QMdiSubWindow* SubWindowOf(const VirtualSubWindow* page) const;
  void ShowLoadError(int code);
  // Runs job in a wait dialog and waits for it.
  bool RunJob(PAWaitStopDlg& dialog, int mode, std::function<bool()> job);

  std::unique_ptr<Ui::KVLMainWindow> ui_;
  QTranslator translator_;
  PowerEventMonitor* powerEvents_ = nullptr;
  std::unique_ptr<PAInitDlg> splash_;
  std::unique_ptr<cDeviceManager> deviceManager_;
  std::unique_ptr<cMemManager> memManager_;
  QThreadPool* threadPool_ = nullptr;
  RemoteServerStart remoteStart_;
  bool hasRemoteStart_ = false;
  bool creatingPage_ = false;
  kvlStartMenu* startPage = nullptr;
  kvlNewPageWidget* newPageWidget = nullptr;
};

// The LA page being created is a live (streaming) page.
extern bool LiveLaPageRequested;
