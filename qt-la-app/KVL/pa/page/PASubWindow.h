#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QMutex>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "device/records/QRX_FW_TRIG_INFO.h"
#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "pa/framework/PAProtocolDescriptor.h"
#include "pages/VirtualSubWindow.h"

class PACapture;
class PADataModel;
class PAFilterModel;
struct PABookmark;
class PAProtocolContext;
class PARangeStatistics;
class PAReportRecord;
struct PTC_STAT;
template <typename T>
class zQListFileExt;
class PAProtocolSettingStore;
class QAction;
class QIntValidator;
class QLabel;
class QMainWindow;
class QProgressBar;
class QComboBox;
class QTableView;
class QThread;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class cRecordList;
struct PASubWindowForm;
class EthernetReportDlg;

// The protocol-analyzer page (kind 2, or 3 for a ziziderov page): one or
// two report tables side by side with the Detail, Navigator, Waveform and
// Hide Items docks, a tool bar, a status bar and the result windows
// (search, trigger, statistics and bookmark lists). It owns the page's
// protocol context and the settings store built from the options the
// connected analyzer offers. The page's records are stored in and loaded
// from its page-file body.
class PASubWindow : public VirtualSubWindow {
  Q_OBJECT
 public:
  static constexpr int kResultKinds = 4;

  // table: the protocol table the page selects from (tests pass their own).
  explicit PASubWindow(QWidget* parent, int kind = KindPa,
                       const PAProtocolDescriptor* table = PAProtocolTable);
  ~PASubWindow() override;

  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* forceStop) override;
  bool SaveSettingsToStream(zQDataStream* stream) override;
  bool LoadFromStream(zQDataStream* stream, int mode) override;
  QString IconPath() const override;
  // Builds the settings store from the device's options and selects the
  // page's protocol; false when that protocol was not among the options.
  bool InitPage() override;
  // "Protocol Analyzer-<file name>", with "*" while changed.
  QString WindowTitle() const override;
  bool EndFileLoad() override;
  // Refused with the model's reason when IsPaSupported is false.
  bool CheckPageSupported(QString* title, QString* text) override;
  bool InitProtocolBus(bool fromFile) override;
  void BreakBackgroundThread() override;
  // The longer of the two record lists.
  int SaveRangeRecordCount() const override;
  void ReapplyFilterSettings() override;

  // paGetInfo item 1 of the page's first slot is positive.
  bool IsPaSupported();
  // Binds the context to the protocol and sets the table count and the
  // single-table mode from its views; false (nothing changed) for an id
  // the table does not know.
  bool SelectProtocol(PAProtocolContext* context, int protocolId);
  // SelectProtocol of the page's own context and protocol id.
  bool SelectContextProtocol();
  // Lets the user pick one of the device's options; false when cancelled.
  bool RunProtocolPicker();
  // The page takes another protocol of its store (its stored settings, or
  // the protocol's defaults); false when the context cannot select it.
  bool ChangeProtocol(int id);
  bool ApplyDefaultParameters();
  bool StoreStatItems();
  bool LoadStatItems();

  // Waveform mode the tool bar gets for a firmware id: 2 for the
  // serial-memory and video firmwares, 1 for the secondary eMMC/SD ones.
  static int FirmwareWaveformMode(uint id, bool secondary);

  // Row counts of the two record lists (the range of a Save As).
  int MainRecordCount() const;
  int SecondRecordCount() const;
  // Appends a row whose cells hold the texts, in cell order.
  void AddRecord(int list, const QStringList& cells);
  void AddRecord(int list, const PAReportRecord& row);
  // The texts of a row's cells up to its last non-empty one.
  QStringList RowTexts(int list, qint64 row) const;

  // Report tables: the page's two report lists with the mutexes the decoder
  // engine appends under, the table models over them and their filters.
  zQListFileExt<PAReportRecord>* ReportList(int table) const { return reportList_[table & 1]; }
  QMutex* ReportListMutex(int table) const { return &listMutex_[table & 1]; }
  PADataModel* DataModel(int table) const { return dataModel_[table & 1]; }
  PAFilterModel* FilterModel(int table) const { return filterModel_[table & 1]; }
  QWidget* FilterWidget(int table) const { return filterWidget_[table & 1]; }
  QObject* RuntimeWidget() const { return runtimeWidget_; }
  QTableView* TableView(int table) const;
  int CurrentTable() const { return singleTable_ ? 0 : currentTable_; }
  // Makes a table the current one: its header bold blue, the other plain.
  void SetCurrentTable(int table);
  bool IsFollowingLatest(int table) const { return followLatest_[table & 1]; }
  bool IsContentChanged() const { return contentChanged_; }

  // Model wiring.
  void SetCurrProtocolFieldInfo();
  void UpdateWaveformLabels(bool fDoAnalysis);
  void UpdateSearchFieldList();
  QStringList SearchFields() const;
  void RefreshTables();
  void RefreshResultListColumns();
  void ReloadProtocolFilter();
  void UpdatePaActions();
  bool CurrentTableHasRows();
  void ResetResultWindowRows(int kind);
  void UseShownBookmarkList(int table);
  bool StoreCurrentFilter();
  void ClearStoredFilterEnable();
  bool AnyFilterEnabled();
  // What the tool bar shows: the PCAP save action, the row total.
  bool IsPcapSaveEnabled() const { return pcapSaveEnabled_; }
  bool ArePaActionsVisible() const { return paActionsVisible_; }
  bool HasRowsShown() const { return hasRows_; }
  int RowTotal() const { return rowTotal_; }

  // Statistics and status bar.
  int DisplayRowCount();
  void ResetAllResultWindows();
  void ResetAllResultWindowsQuiet();
  void UpdateBufferingProgress();
  void ShowBufferingProgress();
  void UpdateDeviceProgress();
  // The table the statistics result windows count their rows in.
  int StatisticsResultTable() const { return resultTable_[2]; }
  qint64 RangeStart() const { return rangeStart_; }
  qint64 RangeEnd() const { return rangeEnd_; }
  const QTreeWidgetItem* CurrentStatItem() const { return currentStatItem_; }
  QString ElapsedText() const { return elapsedText_; }
  QLabel* PacketLabel() const { return packetLabel_; }
  QLabel* TimeLabel() const { return timeLabel_; }
  QProgressBar* BufferingBar() const { return bufferingBar_; }
  QProgressBar* DeviceBar() const { return deviceBar_; }
  QProgressBar* HideItemsBar() const { return hideItemsBar_; }
  // Resets the call counter the logger modes' device bar refresh shares.
  static void ResetDeviceProgressCalls();

  // Result windows.
  static QString ResultWindowTitle(int kind);
  cRecordList* CreateResultWindow(int kind, QTableView* view = nullptr);
  void ShowResultWindows(int kind, bool show);
  void RetitleResultWindows();
  void RebuildResultWindows();
  const QList<cRecordList*>& ResultWindows(int kind) const { return resultWindows_[kind]; }

  // Bookmarks: per table the full list, the list of the bookmarks the
  // filter shows, and the one of the two in use (what the table marks).
  static constexpr int kBookmarkLimit = 256;
  const QList<PABookmark*>& Bookmarks(int table) const { return bookmarks_[table & 1]; }
  const QList<PABookmark*>& ShownBookmarks(int table) const { return shownBookmarks_[table & 1]; }
  const QList<PABookmark*>& BookmarksInUse(int table) const { return *bookmarksInUse_[table & 1]; }
  // The current table's filter is switched on.
  bool IsFilterEnabled();
  // Record index of the result row of index of that kind; 0 for a row
  // that maps to none.
  int QueryRecordIndex(const QModelIndex& index, int kind, int table);
  void RebuildShownBookmarks();
  void UpdateBookmarkActions();
  // Current-row handling of the current table: header, detail text,
  // selection.
  void OnCurrentRowChanged(const QModelIndex& index, bool tableSwitched);
  // The hint a hovered cell of a table gets: the row's detail text cut
  // after 21 lines; empty where no hint is shown.
  QString RowHintText(int table, const QModelIndex& index) const;
  // The current row's cell texts, each followed by ", ", to the clipboard.
  void CopyCurrentRow();

  PASubWindowForm* Form() const { return ui_; }
  QMainWindow* Frame() const { return frame_; }
  PAProtocolContext* Context() const { return context_; }
  PAProtocolSettingStore* SettingStore() const { return store_; }
  int TableCount() const { return tableCount_; }
  bool IsSingleTable() const { return singleTable_; }
  int OperatingMode() const { return operatingMode_; }
  int WaveformMode() const { return waveformMode_; }
  QString TableLabel(int table) const { return tableLabel_[table & 1]; }
  QList<QAction*> ContextActions(int table) const;

  // The Ethernet frames of the main report list for the Ethernet report: a
  // row gives a frame when the cells (1, 2, 3, 4) or (0, 1, 2, 7) hold
  // destination, source, EtherType and hexadecimal payload; frames are
  // numbered by their row.
  void CollectReportPackets(EthernetReportPacketList& out, const std::function<void(int, int)>& progress);
  // "list|second|count|first|last|page file"; empty without rows.
  QString ReportDataKey() const;
  EthernetReportDlg* EthernetReport() const;

  QByteArray ProtocolContext;
  // Device model name of the last connection through the device list.
  QString DeviceName;

  // Capture control.
  static constexpr int kNoFirmware = -1;
  // The firmware a device is switched to when a run starts: none for the
  // protocols that keep the device's own, 0x210047E for eDP with a stored
  // waveform-label choice.
  static int CaptureFirmwareId(int protocolId, int labelChoice);
  // Modulus of the device memory counters for a memory of that many bytes.
  static int RingSizeFor(qint64 memoryBytes);
  // LoggerPageFileName: the log's page file, "<name>.KWF".
  static void LoggerPageFileName(const QString& logPath, QString& pagePath);
  virtual void StartCapture();
  virtual void StopCapture(int fDevFull);
  virtual void UpdateCaptureProgress();
  bool CheckCaptureSettings();
  bool IsHighRateCapture();
  int ComputeRecordLimit();
  void CheckCaptureLimits();
  bool GetRepeatPlan(int* repeatCount);
  void AppendMarkerRow(const QString& text, quint64 header);
  void ResetBookmarkLists();
  QByteArray BuildSettingsImage();
  bool IsProbeConnected();
  // The protocol's stored settings record (40960 bytes, zero when none).
  QByteArray StoredSettings() const;
  QByteArray CurrentSettings();
  // What turning the page into an LA page takes from the protocol: its
  // id, the settings record's sample rate (16), int at 24, flag at 8 and
  // short at 10, and the channel pairs of its first LA decoder (at most
  // 128 numbers, the rest -1).
  bool GetConvertInfo(int* protocolId, quint64* sampleRate, int* value24, short* channelPairs, bool* flag8,
                      short* value10);

  bool IsCaptureRunning() const { return running_.load(); }
  bool IsCaptureThreadFinished() const { return threadFinished_.load(); }
  bool IsCapturePaused() const { return paused_; }
  bool IsLimitReached() const { return limitReached_; }
  bool IsStopRequested() const { return stopRequested_; }
  bool HasForcedStopCopy() const { return forcedStopPresent_; }
  const QRX_FW_TRIG_INFO& ForcedStopCopy() const { return forcedStopCopy_; }
  int RingSize() const { return ringSize_; }
  int RecordLimit() const { return recordLimit_; }
  int DataLostCount() const { return dataLost_; }
  bool IsTableLive(int table) const { return liveUpdate_[table & 1]; }
  bool IsDeviceMemoryFull() const { return deviceMemoryFull_; }
  PACapture* CaptureWorker() const { return capture_; }
  QTimer* DisplayRefreshTimer() const { return refreshTimer_; }
  QTimer* ProgressTimer() const { return statusTimer_; }
  void SetOperatingMode(int mode) { operatingMode_ = mode; }
  void SetDeviceMemoryFull(bool full) { deviceMemoryFull_ = full; }
  void SetLiveTriggerInfo(const QRX_FW_TRIG_INFO& info) { liveTrigInfo_ = info; }

  // Test hooks: the free-space test of the working folder and the
  // available-memory figure in MB (null: the real ones); the longest wait
  // for a capture thread to end.
  static void SetDiskSpaceTest(std::function<bool()> test);
  static void SetAvailableMemoryTest(std::function<qint64()> mb);
  static void SetStopWaitLimitMs(int ms);
  // Replaces the unload and reload of the device library after a failed
  // reconnection (null: the real one).
  static void SetDeviceLibraryReload(std::function<void()> reload);
  // The serial text of a lost device the page reconnects by; empty when
  // none was lost.
  QString ReconnectSerial() const { return reconnectSerial_; }
  // The once-a-second check: device loss and return, the status bar.
  void OnCheckTimer() override;

 signals:
  void sig_TableView_Show(int);
  void sig_ChangeWindowMenu(QStringList);
  void sig_SetEnableCaptureBtn(bool);
  void sig_DoDir_PauseCaptureRunning(bool*, bool);
  void sig_ShowWarning(QString strTitle, QString stText);
  // The filter dock's buttons, handed to the protocol's filter widgets.
  void sig_FilterApplyClick();
  void sig_FilterClearClick();
  void sig_FilterApplyOnly();
  void sig_FilterUpdate2UI();
  void sig_DataChange();
  void sig_UpdateStatistics();
  void sig_UpdateStatusBar();
  void sig_OnUpdateResultWinData();
  // The waveform labels of the protocol: 32 label bytes, the number of
  // decoders, their 392-byte records, names and display texts.
  void ChannelLabelChanged(QByteArray labels, int decoders, QByteArray records, QStringList names,
                           QStringList texts, bool analysis);
  // A capture did not end within the wait limit.
  void sig_CaptureStuck();

 public slots:
  void SetModel();
  void SetFWID(uint dwID, bool fSecondary);
  void SetFWID(uint dwID);
  void onConnectDevice();
  void onProtocolSetting();
  void onTableView_Show(int iMode);
  // Opens the page's Ethernet report window, or raises the open one.
  void onEthernetReport();

  // Navigation and bookmarks.
  int onGotoRecord(const QModelIndex& index, int iType, int iID, bool fDoit);
  int onGotoRecord(const QModelIndex& index, int iType, int iID);
  void onIsBookmark(bool& fBMKState, const QModelIndex& index, int iType, int iID);
  void onBMKOper(int iOper, int iType, int iLine, int iID);
  void onQueryDisplayData(QVariant& out, const QModelIndex& iSrcIdx, int iType, int iID);
  void onGotoRec(int iRec, int iID);
  void onGotoRec(int iRec);
  void ToBottom(bool fBottom);
  void doLineAddBMK();
  void doLineDelBMK();
  void doLineDelAllBMK();
  void on_TableViewcurrentChanged(const QModelIndex& currentIdx, const QModelIndex& previous);
  void on_TableView2currentChanged(const QModelIndex& currentIdx, const QModelIndex& previous);
  void TableViewDBClicked(const QModelIndex& index);
  void TableView2DBClicked(const QModelIndex& index);
  void TableViewDBClicked_Proc(const QModelIndex& qModelIndex, int iRptIdx);
  void on_tableView_entered(const QModelIndex& index);
  void on_tableView_2_entered(const QModelIndex& index);
  void on_TableViewHintTimer();
  void on_TableView2HintTimer();
  void doCopyAction();

  void onCaptureStart();
  void onCapturePause();
  void SetCaptureRunning();
  void ClearCaptureRunning();
  void OnCaptureStoppedUI();
  void SetCaptureThreadStop();
  bool PauseCaptureRunning();
  void DoDir_PauseCaptureRunning(bool* pBusyFlag, bool fLastFile);
  void onCaptureStopCheck();
  void onCaptureStopCheck(bool fDevFull);
  void onSetCaptureForceStop(QRX_FW_TRIG_INFO Info);
  void OnSetEnableCaptureBtn(bool enable);
  void OnDataLost(int iCnt);
  void AddRow(QList<QVariant>* qDataList);
  void AddRowWfm(QList<QVariant>* qWfmList, QList<QVariant>* qDecodeList);
  void BeginAddRow() {}
  void GenPrepareCmd(int) {}
  void EndAddRow();
  void on_ShowWarning(QString strTitle, QString stText);
  void on_ShowExtraRuntimeWnd(int iIndex);
  void UpdateDataModelUI();

  void SetModelConnect();
  void SetGraphModelConnect();
  void ResetFilterModel();
  void ResetFilterSettings();
  void OnFilterApply();
  void OnFilterClear();
  void OnNeedRepiant();
  void OnScrollBarPress();
  void OnScrollBarRelease();
  void OnScrollBarTriggered(int iAction);
  void ClearGraphicItem();
  void RestoreGraphicItem();
  void ApplyCurrFilter() {}
  void On_DataChange();
  void onRuntimeWidgetSettingChanged();
  void onRuntimeWidgetUpdateFocusRow(int row);

  QList<PTC_STAT*>* UpdateStatistics();
  QList<PTC_STAT*>* UpdateStatisticsByRange();
  void ClearStatistics(int iIdx);
  void ClearStatResultUI();
  void onNavTreeWidget_Changed();
  void on_statTreeWidget_itemClicked(QTreeWidgetItem* item, int column);
  void on_statTreeWidget_clicked(const QModelIndex&) {}
  void onEnableRangeToggled(bool checked);
  void onRangeEditApply();
  void UpdateStatusBar();

 protected:
  void changeEvent(QEvent* event) override;
  // Key C copies the current row.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateStatusWidgets();
  void CreateContextActions();
  void RetranslateContextActions();
  void SetupToolBar();
  void RetranslateToolBar();
  void PrepareResultWindows();
  void FreeResultWindows();
  void RefreshResultWindowVisibility();
  void ApplyRangeControls();
  bool WriteBody(zQDataStream* stream, bool withRecords, int first, int last);
  void RefreshView();
  void CreateReportTables();
  void ConnectRuntimeWidget();
  void RefreshStatisticsResultRows();
  void ConnectResultWindow(cRecordList* window);
  void ConnectBookmarkActions(int table);
  bool IsTableFilterEnabled(int table);
  void RefreshBookmarkWindows();
  void CurrentChanged(int table, const QModelIndex& current);
  void OnTableEntered(const QModelIndex& index, int table);
  void ShowRowHint(int table);
  // Connects the current-row slots to a table's selection model.
  void ConnectTableSelection(int table);
  // Index of a row of the result window of that kind and id (the first
  // window of the kind when no window has the id).
  QModelIndex ResultIndex(int kind, int id, int row) const;
  // Connects the page again to the lost device once it is back.
  void TryReconnect();
  // Points the first statistics result window at the current table.
  void AlignStatisticsResultTable();
  QByteArray StoredFilter(int table) const;
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();
  // Asks the window that holds the page to auto-save it.
  void AutoSave(bool paLogger);
  void ClearReport();
  void SetTablesEnabled(bool enabled);
  // Processes events until the capture thread has finished; false when it
  // did not within the wait limit.
  bool WaitCaptureFinished();
  void EndCaptureThread();
  void SetIdleActions();
  int StoredLabelChoice() const;

  PASubWindowForm* ui_;
  QMainWindow* frame_;
  PAProtocolContext* context_;
  PAProtocolSettingStore* store_ = nullptr;
  QAction* connectAction_ = nullptr;
  QAction* protocolAction_ = nullptr;
  QAction* runAction_ = nullptr;
  QAction* stopAction_ = nullptr;
  zQListFileExt<PAReportRecord>* reportList_[2] = {};
  mutable QMutex listMutex_[2];
  PADataModel* dataModel_[2] = {};
  PAFilterModel* filterModel_[2] = {};
  QWidget* filterWidget_[2] = {};
  QObject* runtimeWidget_ = nullptr;
  QComboBox* searchFieldCombo_ = nullptr;
  int currentTable_ = 0;
  int graphMode_ = 0;
  bool contentChanged_ = false;
  bool searchFieldBusy_ = false;
  bool pcapSaveEnabled_ = false;
  bool paActionsVisible_ = false;
  bool hasRows_ = false;
  int rowTotal_ = 0;
  // Statistics.
  PARangeStatistics* rangeStatistics_ = nullptr;
  qint64 rangeStart_ = 0;
  qint64 rangeEnd_ = 0;
  QTreeWidgetItem* currentStatItem_ = nullptr;
  // The table the first result window of each kind shows.
  int resultTable_[kResultKinds] = {};
  QList<PABookmark*> bookmarks_[2];
  QList<PABookmark*> shownBookmarks_[2];
  QList<PABookmark*>* bookmarksInUse_[2] = {&bookmarks_[0], &bookmarks_[1]};
  // Set while one table's selection moves on behalf of the other.
  bool navigating_ = false;
  QPersistentModelIndex lastHovered_[2];
  QTimer* hintTimer_[2] = {};
  QString elapsedText_;
  QString reconnectSerial_;

  QLabel* packetLabel_ = nullptr;
  QLabel* connectionLabel_ = nullptr;
  QLabel* protocolLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QProgressBar* bufferingBar_ = nullptr;
  QProgressBar* deviceBar_ = nullptr;
  QLabel* deviceLabel_ = nullptr;
  QProgressBar* hideItemsBar_ = nullptr;

  QAction* copyAction_[2] = {};
  QAction* separator_[2] = {};
  QList<QAction*> bookmarkActions_[2];
  QList<cRecordList*> resultWindows_[kResultKinds];
  QString tableLabel_[2] = {QStringLiteral(" "), QString()};

  QIntValidator* rangeValidator_[2] = {};
  QTimer* rangeTimer_ = nullptr;
  QToolButton* navSaveButton_ = nullptr;

  int tableCount_ = 1;
  bool singleTable_ = true;
  int operatingMode_ = 0;
  int waveformMode_ = 0;

  // Capture state.
  PACapture* capture_ = nullptr;
  QThread* captureThread_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  // Once a second while a run is on: progress and limits.
  QTimer* statusTimer_ = nullptr;
  bool stopping_ = false;
  std::atomic<bool> running_{false};
  std::atomic<bool> threadFinished_{true};
  bool paused_ = false;
  bool stopRequested_ = false;
  bool limitReached_ = false;
  bool deviceMemoryFull_ = false;
  int deviceMemoryFill_ = 0;
  int ringSize_ = 0x10000;
  int recordLimit_ = 0;
  int rowsAtMemoryCheck_ = 0;
  int dataLost_ = 0;
  bool forcedStopPresent_ = false;
  bool forcedStopNegative_ = false;
  QRX_FW_TRIG_INFO forcedStopCopy_{};
  QRX_FW_TRIG_INFO liveTrigInfo_{};
  QDateTime captureStart_;
  QDateTime lastStartStop_;
  bool liveUpdate_[2] = {true, true};
  bool followLatest_[2] = {true, true};

  bool loaded_ = false;
  EthRptSession ethSession_;
  QPointer<EthernetReportDlg> ethReport_;
};
