#pragma once

#include <QByteArray>
#include <QModelIndex>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

#include <functional>

#include "core/report/cPASaveCSVDat.h"
#include "decode/DecodeLabel.h"
#include "device/capture/LaCapturePage.h"
#include "la/waveform/WaveformPageLink.h"
#include "pages/VirtualSubWindow.h"

class AdvSearchHandler;
class LaCursorMeas;
class LaCustomizeRptHandler;
class QTimer;
class LaMeasReport;
class LaTransitionReport;
class QAbstractItemModel;
class QAction;
class QMenu;
class QToolButton;
struct RPT_SAVE_OPTION;
struct LaCustomizeFetchList;
class QTableView;
class LaFileConvertThread;
class LaRptSaveThread;
class LaLogStatus;
struct QuickSetParams;
class LaToolBar;
class QAbstractTableModel;
class QLabel;
class QMessageBox;
class QProgressBar;
class QSplitter;
class ZqDrawItemDelegate;
class ZqTableView;
class QTemporaryFile;
class WaveformArea;
class XRN_LaCapture;

// The logic-analyzer page: its tool bar, its waveform area and the capture
// controller of its device slots. Go and Repeat run captures on the
// analyzer; the converted capture lands in the waveform area's store, which
// the page file body carries together with the controller's settings. A
// page on a demonstration model generates its captures instead.
class LaSubWindow : public VirtualSubWindow, public WaveformPageLink, public LaCapturePage {
  Q_OBJECT
 public:
  // Body version date and the closing tag of the tagged records.
  static constexpr qint64 kBodyVersion = 20181225;
  static constexpr qint32 kEndTag = 0x10000;
  static constexpr qint32 kLayoutTag = 258;
  static constexpr int kLayoutBytes = 96;
  // Page events: refresh after a capture, one turn of the repeat loop.
  static constexpr int kRefreshEvent = 1001;
  static constexpr int kRepeatEvent = 1005;

  explicit LaSubWindow(QWidget* parent = nullptr);
  ~LaSubWindow() override;

  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* forceStop) override;
  bool SaveSettingsToStream(zQDataStream* stream) override;
  using LaCapturePage::SaveSettingsToStream;
  bool LoadFromStream(zQDataStream* stream, int mode) override;
  QString IconPath() const override;
  bool InitPage() override;
  bool EndFileLoad() override;
  bool SetPageActive(bool active, bool swap, bool keep) override;

  void RefreshModelId(bool flag) override;
  // Replaces the capture with a generated one: channel c toggles every
  // 2^c samples, with a seeded noise channel 7. GUI thread only.
  void GenerateDemoCapture(qint64 sampleCount, quint32 seed);
  // Records held by the waveform area's store.
  qint64 SampleCount() const;
  XRN_LaCapture* Capture() const { return capture_.get(); }
  // Captures started by Go or the repeat loop.
  int CaptureCount() const { return captureCount_; }
  // The last progress report: its status code (4 "Capture Finished" ...)
  // and ratio.
  int CaptureStatusCode() const { return lastProgressFlag_; }
  double CaptureProgress() const { return lastProgress_; }
  bool IsRepeating() const { return repeat_; }
  // Whether the samples are parked in the swap file.
  bool IsSwappedOut() const { return swappedOut_; }
  QString LastFileError() const override { return fileError_; }

  int ChannelCount = 8;
  qint64 SampleRateHz = 100000000;

  LaToolBar* ToolBar() const { return toolBar_; }
  WaveformArea* Waveform() const { return area_; }
  LaCursorMeas* CursorMeasurement() const { return cursorMeas_; }
  // Channels of the page's device for the setting dialogs (64 when the
  // device tells nothing).
  int SettingChannelCount() const;
  // The report view under the waveform and the name of the report it shows
  // (empty while it shows none).
  ZqTableView* ReportView() const { return reportView_; }
  QString ShownReportName() const { return reportName_; }
  // Saves the shown decode report whole; false (with the page's failure
  // status) when there is none or it cannot be written.
  bool SaveShownReport(const QString& path);

  // What the waveform area asks of the page.
  bool IsCapturing() const override { return capturing_; }
  bool IsDemoMode() const override { return DemoModelCode > 0 || SlotNumber[0] >= kNoSlot; }
  bool IsStateMode() const override;
  qint64 PeakSampleRate() const override { return SampleRate(); }
  qint64 SampleRate() const override;
  qint64 MaxSampleRate() const override;
  int ModelCode() const override { return VirtualSubWindow::ModelCode; }
  int TriggerType() const override;
  QString TriggerTypeName(int type) const override;
  int TriggerCode(int channel) const override;

  // What the capture controller asks of the page.
  int PodCount() const override;
  int PodWidth() const override;
  qint64 DeviceMemorySize() const override;
  int QueryModelId() const override;
  int MaxRecordLength() const override;
  bool IsRecord72Model(int modelCode) const override;
  QList<int> RecordLengthList(quint64 rate, int triggerKind) const override;
  bool HasConnectedDevice() const override { return SlotNumber[0] < kNoSlot && !IsDemoMode(); }
  void SampleRateChannelLimits(int triggerKind, quint64 rate, int* maxChannels,
                               int* minChannels) const override;
  // What the capture controller asks the page's person.
  bool AskMaximizePreTrigger() override;
  bool AskDiscardImportedTrigger() override;
  LevelTriggerEdit::Result EditLevelTrigger(LevelTriggerEdit& edit) override;
  ProtocolTriggerEdit::Result EditProtocolTrigger(ProtocolTriggerEdit& edit) override;
  // Applies an imported trigger JSON (remote control); 0 or the error code
  // of ApplyTriggerJson.
  int ApplySettingsJson(const QByteArray& payload);
  LevelTriggerEdit::Result EditSimpleTrigger(SimpleTriggerEdit& edit) override;
  LevelTriggerEdit::Result EditClauseTrigger(ClauseTriggerEdit& edit) override;
  QVector<ClauseLabel> ClauseLabels() const override;
  // Never a second box while one is open.
  void ShowDeviceFailed() override;
  // The stacked oscilloscope (LaSubWindowDso.cpp).
  bool RunDsoStackDialog(DsoStackDialogRun& run) override;
  void ShowDsoWarning(const QString& title, const QString& text) override;
  LiveModeThreadHelper* LiveHelper() const override;
  // The LA logger's status window during disk logging (LaSubWindowLogger.cpp).
  void OnLoggerStarted(int state, const QByteArray& info, const QString& file, int autoStopMs) override;
  void OnLoggerStatus(int state, const QByteArray& info, bool notResponding) override;
  void OnLoggerEnded(const QString& file) override;
  bool ShowsLoggerStatus() const override { return logStatus_ != nullptr; }
  void PressLoggerStop() override;
  void RequestLoggerCancel() override;
  LaLogStatus* LoggerStatusWindow() const { return logStatus_; }

 public slots:
  void onStartCapture();
  void onRepeatStartCapture();
  // The user's stop: ends repeating and asks the controller to stop; the
  // controller still ends with ClearRunning.
  void onStopCapture() override;
  void onFinishedCapture();
  void onCaptureFwLoadFailed();
  // Live capture: the report view follows the newest rows unless the user
  // scrolled it; the end of the live run ends the capture.
  void on_LiveProgressUpdate();
  void on_LiveThFinished();
  void on_SetLivePlay(bool fLivePlay);
  // A progress report of the capture, a decode or a file job.
  void onCaptureProgress(double dbProgress, int iCaptureFlag);
  // Shows a decode report in the report view; a null table withdraws the
  // named report (an empty name withdraws whatever is shown).
  void onReportWindowUpdate(QString strReportName, QAbstractTableModel* pTable, int* pInfo);
  // Report rows and waveform positions (LaSubWindowReportArea.cpp): a
  // double-click centres the waveform on the row's time; the waveform's
  // scroll requests bring the report row of that time into view, except
  // the first one after a double-click, which only records its time.
  void onReportDoubleClicked(QModelIndex index);
  void onReportWindowScrollTS(qulonglong i64TimeStamp, bool fHighLightFocus);

 signals:
  void UpdateDisplayTS(qulonglong i64Timestamp);

 public:
  // Role of a report cell that holds its row's time stamp (ps).
  static constexpr int kTimeStampRole = 258;
  // The last row of model whose column-0 time stamp is at or before ts
  // (rows in time order); -1 when ts lies before the first row or the
  // model is empty.
  static int FindReportRowByTime(const QAbstractItemModel* model, qint64 ts);
  // Widths of a newly shown report's columns: 110 for the first, hint
  // x 1.1 for the others (110 where a hint is 0).
  static std::vector<int> ReportColumnWidths(const int* hints, int columns);
  qint64 LastReportTimeStamp() const { return m_i64LastReportTs; }

 private:
  qint64 m_i64LastReportTs = 0;

 public slots:
  // "Save DG File": the generator export wizard, then the conversion
  // thread (LaSubWindowSaveDG.cpp).
  void on_SaveDGclicked();
  // "Batch Report Save": the batch report dialog, modal (LaSubWindowBatch.cpp).
  void on_BatchConvert();
  // "Save Report...": asks for a file and saves the shown decode report as
  // text, or as CSV when the name ends in "csv" (LaSubWindowReportSave.cpp).
  void onSaveReport();
  void onUpdateConvertInfo(quint64 startTime, quint64 endTime, quint64 startIndex, quint64 endIndex);
  // The generator file's name with the target's extension; the summary
  // shown when a conversion finished.
  static QString PatternExportFileName(const QString& name, const QString& ext);
  static QString ConvertInfoText(quint64 firstTime, quint64 lastTime, qint64 count, quint64 startTime,
                                 quint64 endTime, quint64 startIndex, quint64 endIndex);
  void onConvertFailed(QString path, QString reason);
  void on_SaveThreadFinished();
  // The zoom strip (LaSubWindowZoom.cpp): -1 hides it, -2 shows every
  // channel and bus row in one band, 0 the selected rows, n > 0 the first
  // n rows; the choice is kept with the page.
  void onUpdateZoomWindow(int i32ZoomSel);
  void onZoomUpdate_Entire();
  void onZoomUpdate_Mask();
  void onZoomWndMouseEvent(QEvent* pEvent);
  // The tool bar's acquisition-setting dialogs (LaSubWindowSettings.cpp).
  void onGlitchFilterChanged(QWidget* pWidget);
  void onSWGlitchFilterChanged(QWidget* pWidget);
  void onPhaseSetting(QWidget* pWidget);
  // The software filter's progress; its end shows the filtered samples.
  void onSWFilterProgress(double dbProgress, int iFlag);

 public:
  // POD B mapping in force at a data rate of 2 GHz or more.
  bool IsPodBHighRate() const;
  // Set by the stop command; read by a running generator export.
  const std::atomic<bool>& ExportAbortFlag() const { return exportAbort_; }
  bool IsExporting() const { return exporting_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool WriteBody(zQDataStream* stream, bool withData, qint64 first, qint64 last,
                 std::atomic<bool>* forceStop);
  bool ReadBody(zQDataStream* stream);
  bool ReadForeignBody();
  bool ReadSwap(zQDataStream* stream);
  bool SwapOut(bool release);
  bool SwapIn();
  QByteArray LayoutBlock() const;
  void RefreshView();
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();
  // Channel rows CH0.. for a capture of that many channels, unless the
  // rows already match.
  void EnsureChannelLabels(int channels);
  void StartDeviceCapture();
  void StartDemoCapture();
  void StartLiveCapture();
  void ReportProgress(int value);

  mutable QMutex dataLock_;
  bool loaded_ = false;
  QString fileError_;
  LaLogStatus* logStatus_ = nullptr;
  QByteArray pendingLayout_;  // a layout read from a file, not yet applied
  // The window layout as last seen on the GUI thread (the body is written
  // on a file job's worker thread, which must not ask the widgets).
  QRect layoutGeometry_{0, 0, -1, -1};
  bool layoutToolBarShown_ = true;
  bool layoutMaximized_ = false;
  qint64 zoomSel_ = 4;
  QLabel* zoomStrip_ = nullptr;
  QPixmap pixZoom_;
  void ConnectCursorControls();
  bool ZoomStripEvent(QEvent* event);

 public:
  qint64 ZoomSelection() const { return zoomSel_; }
  QLabel* ZoomStrip() const { return zoomStrip_; }

 private:
  std::unique_ptr<XRN_LaCapture> capture_;
  std::unique_ptr<QTemporaryFile> swapFile_;
  bool swappedOut_ = false;
  bool dataChanged_ = true;  // the samples differ from the swap file's
  QTimer repeatGap_;
  bool repeat_ = false;
  bool finishing_ = false;

  LaToolBar* toolBar_;
  QSplitter* splitter_;
  QWidget* areaHolder_;
  WaveformArea* area_;
  LaCursorMeas* cursorMeas_ = nullptr;
  ZqTableView* reportView_;
  ZqDrawItemDelegate* reportDelegate_;
  QString reportName_;
  QPointer<QMessageBox> deviceFailedBox_;
  QLabel* info_;
  QProgressBar* progress_;
  bool capturing_ = false;
  int captureCount_ = 0;
  qint64 demoLength_ = 200000;
  // The shown capture was generated (demonstration), not captured or
  // loaded: its rate and width are the page's own, not the controller's.
  bool generated_ = false;
  bool reportProgress_ = true;
  std::atomic<bool> exportAbort_{false};
  bool exporting_ = false;
  QTimer exportTimer_;
  QPointer<LaFileConvertThread> exportThread_;
  QPointer<LaRptSaveThread> reportSaveThread_;
  double lastProgress_ = 0;
  int lastProgressFlag_ = 4;

  // ---- Page operations the main window, Save As and file loads drive
  // (LaSubWindowOperations.cpp) ----
 public:
  QString WindowTitle() const override;
  bool IsBusy() const override;
  void ApplyEnvSettings(const QList<int>& codes) override;
  // The sample rate of the data in hand, else the selected one.
  qint64 GetSampleRate() const;
  qint64 GetPeakSampleRate() const;
  qint64 GetMinSampleRate() const;
  // Chooses memory-mapped sample lists when count records do not fit in RAM.
  void ReallocateWfmMemory(int count);
  void ReservedHook() {}
  void ClearWaveform();
  void ForceStopDecode();
  void ClearRecords() {}
  void SetContentEnabled(bool fEnable);
  // Save As exports of the capture between two cursors (1-based cursor
  // indexes; outside 1..26: the whole capture), LaSubWindowExports.cpp.
  // False when the export failed or was stopped; FileError says why.
  bool SaveTransText(const QString& path, int start, int end, int flags) override;
  bool SaveSampleText(const QString& path, int start, int end, int flags) override;
  bool SaveMatlabFile(const QString& path, int start, int end, int flags) override;
  bool SaveBinFile(const QString& path, int start, int end, int flags) override;
  bool SaveTrBinFile(const QString& path, int start, int end, int width, int flags) override;
  bool SaveVCDFile(const QString& path, int start, int end, int flags) override;
  qint64 EstimateTransFileSize(int start, int end) const override;
  qint64 EstimateSampleFileSize(int start, int end) const override;
  qint64 EstimateMatlabFileSize(int start, int end) const override;
  qint64 EstimateBinFileSize(int start, int end) const override;
  qint64 EstimateVCDFileSize(int, int) const override { return 0; }
  // The shown report beside a page file saved with its report: the page
  // file's name with ".TXT", the range between the Save As range's ends
  // (LaSubWindowReportSave.cpp).
  bool SaveReport(const SAVE_AS_OPTION& option, int* status) override;
  void ShownCursors(bool* flags) const override;
  // Saves the shown report with options on the report save worker; the
  // page is busy until it ends. False when a save runs or nothing is shown.
  bool StartReportSaveThread(const cPASaveCSVDat& options);
  // The shown report's kind (2 decode) and model; null when none.
  QAbstractItemModel* ShownReportModel(int* kind) const;
  // The cursor times in the form the report writers read.
  DecodeTimeMarks ReportCursorTimes() const;
  void SetProgress(int iProgress);
  // The next page check takes the settings as they are as its baseline.
  void RebaselineSettings() { m_fRebaseline = true; }
  // Available memory in KiB (the main window's memory manager answers; by
  // default the system's free memory).
  std::function<qint64()> AvailableMemoryKiB;

 signals:
  // The page's settings differ from the ones last stored.
  void sig_DataChange();

 protected:
  void OnCheckTimer() override;

 private:
  XRN_LaCapture* CaptureController() const;
  // Times of two cursor indexes, in order (~0: none).
  void CursorRange(int start, int end, quint64* startTs, quint64* endTs) const;
  bool RunExport(const std::function<bool(int*, quint64, quint64, const std::atomic<bool>*)>& job, int start,
                 int end);
  QByteArray m_baSettingsSnapshot;
  bool m_fRebaseline = true;
  // ---- end of page operations ----

  // ---- Measurement and transition reports, advanced search (LaSubWindowReports.cpp) ----
 public:
  LaMeasReport* MeasReport() const { return measReport_; }
  LaCustomizeRptHandler* CustomReport() const { return custRpt_; }
  LaTransitionReport* TransitionReport() const { return transReport_; }
  AdvSearchHandler* SearchHandler() const { return searchHandler_; }
  QTableView* MeasView() const { return measView_; }
  // One checkable entry per bound decoder and, with decoders, a last entry
  // for the customized report.
  QMenu* DecodeReportMenu() const { return decodeMenu_; }
  // Builds and shows the transition report of the given label rows.
  void ShowTransitionReport(const std::vector<int>& labelRows);
  // Writes the report model on a worker: the page shows "Saving Report"
  // and ends with "Report Save Finished" or "Report Save Failed". False
  // when a save or export already runs.
  bool StartReportSaveThread(QAbstractItemModel* model, const RPT_SAVE_OPTION& options);
  // The items a customized report can combine, from the last time they were
  // listed (null before); PrepareFetchList lists them anew.
  LaCustomizeFetchList* FetchList() const { return fetchList_.get(); }
  void PrepareFetchList();
  // Hands the chosen items, in their order, to the customized report and
  // starts it; false without a list.
  bool ApplyFetchList();
 public slots:
  void on_tbMeasRpt_clicked();
  // The transition report of all labels, or of the selected ones.
  void onTransRptMenuSel(bool selectedOnly);
  // An entry of the decode-report menu, chosen by the user or a command.
  void onDecodeRptMenuSel(QAction* action);
  void on_AdvSearchStart(bool upward);
  void on_AdvSearchEnd();
  void on_AdvSearchJpTo(int index);
  void on_DescriptionClicked();
  void on_UserInfoChange(QString text, int row);
  void on_UserInfoEnable(bool enable, int row);
 signals:
  void sigStopSearchThread();

 private:
  QWidget* BuildReportArea();
  void FitReportArea();
  void ShowReportTable(bool measurement);
  void BuildUserInfoButtons();
  void CacheMeasBlock();
  void ApplyLoadedMeasBlock();
  QAbstractItemModel* ShownReportTable(QString* title, bool* collectAll) const;
  void SelectReportCell(qint64 row, int column);
  void ReportsCaptureStarting();
  void ReportsCaptureFinished();
  bool ReportsBusy() const;
  void StopReports();
  void RebuildDecodeReportMenu(const QString& shownName, bool shown);
  QWidget* reportArea_ = nullptr;
  QToolButton* decodeButton_ = nullptr;
  QMenu* decodeMenu_ = nullptr;
  std::unique_ptr<LaCustomizeFetchList> fetchList_;
  QTableView* measView_ = nullptr;
  LaMeasReport* measReport_ = nullptr;
  LaTransitionReport* transReport_ = nullptr;
  AdvSearchHandler* searchHandler_ = nullptr;
  bool searchLive_ = false;
  QByteArray measBlock_;         // under dataLock_: the measurement block the body writes
  QByteArray pendingMeasBlock_;  // under dataLock_: read from a file, not yet applied
  // The customized report (LaSubWindowCustomReport.cpp).
  void on_tbCustRpt_clicked();
  void CacheCustRptBlock();
  void ApplyLoadedCustRptBlock();
  void StartCustomReportWhenDecoded();
  void onReportColumnResized();
  LaCustomizeRptHandler* custRpt_ = nullptr;
  QTimer* custRptStart_ = nullptr;
  QByteArray custRptBlock_;         // under dataLock_
  QByteArray pendingCustRptBlock_;  // under dataLock_
  qint64 pendingCustRptFormat_ = 0;
  // ---- end of reports ----

  // ---- Tool bar acquisition choices and quick setup (LaSubWindowQuickSetup.cpp) ----
 public:
  // Lets the user confirm or change a quick setup (name, the proposed
  // settings, the channel count); 0 when cancelled, else bit 1 replace the
  // label rows, bit 7 time-stamp capture, bit 8 the rate is limited.
  int QuickSetupConfirm(const QString& name, QuickSetParams* setting, int index);
 public slots:
  void on_QuickEnvSelQRX(int iQuickEnvIndex, int iTipSel);
  void on_QuickEnvSelLA(QString strDecodeName);

 private:
  void ConnectToolBar();
  void BindCaptureSlots();
  // ---- end of quick setup ----
};
