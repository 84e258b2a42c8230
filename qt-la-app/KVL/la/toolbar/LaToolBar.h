#pragma once

#include "la/settings/PodThresholdRange.h"
#include "la/toolbar/LaToolBarPageQueries.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/CURSOR_INFO.h"
#include "trigger/record/LaTrigRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QEvent;
class QFontMetrics;
class QLabel;
class LaCursorMove;
class LaPopupScrollBar;
class QComboBox;
class QIcon;
class QLineEdit;
class QMenu;
class QPixmap;
struct LaToolBarForm;

// The capture controller's trigger record as its capture-information signal passes it.
using LPTRIG = LaTrigRecord*;

// The tool bar at the top of LA, PA and ziziderov pages. It only emits
// requests (its signals, which the page connects to its slots); the page
// pushes its capture and device state back through the setters, after each
// of which UpdateEnableStates recomputes every control from that state.
class LaToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit LaToolBar(QWidget* page = nullptr);
  ~LaToolBar() override;

  LaToolBarForm* Form() const { return m_pUi; }

  // State and enable rules.
  void UpdateEnableStates();
  void UpdateRunStopVisibility();
  void SetCaptureRunning(bool fRunning);
  void SetStopEnabled(bool fEnable);
  void SetPaSaveCsvEnabled(bool fEnable);
  void SetPaSavePcapEnabled(bool fEnable);
  void SetModelInfo(bool fDeviceBound, int iModelCode, bool fDemo);
  bool IsPaPage() const { return m_iPageKind == 2; }
  void HandleEnterKey();
  // How many instruments the page drives (the page answers; 1 without one).
  void SetInstrumentCountQuery(std::function<int()> query) { m_InstrumentCount = std::move(query); }
  // The probes on the device's four pods: their types and names; false
  // when the device cannot tell (every pod then gets the normal range).
  void SetProbeQuery(std::function<bool(QList<int>* types, QStringList* names)> query) {
    m_ProbeQuery = std::move(query);
  }
  // The threshold dialog's four ranges for the probes the query reports.
  QList<PodThresholdRange> ThresholdRanges() const;
  void SetLaWorkMode(int iMode);
  // Index into the sample-rate table (-1: a rate outside it).
  void SetSampleRateIndex(int iIndex);
  void SetSearchAvailable(bool fAvailable);
  void SetTotalLines(int iLines);
  void SetBrowse(int iCount, int iPos);
  bool IsRunning() const { return m_fRunning; }
  int ModelCode() const { return m_iModelCode; }

  // Page kinds and menus.
  void SetupForPageKind(int iPageKind);
  int PageKind() const { return m_iPageKind; }
  // A typed phase delay: a whole number of ps, zero or above, blanks
  // around it allowed.
  static bool ParsePhaseDelay(const QString& text, qint64* ps);
  void RetranslateToolBar();
  void SetCurrentTab(int iIndex);
  void SetConvertToLaAvailable(bool fAvailable);
  QMenu* HelpMenu() const { return m_pHelpMenu; }
  QMenu* ZoomMenu() const { return m_pZoomMenu; }
  QMenu* ClockModeMenu() const { return m_pClkModeMenu; }
  QMenu* PhaseMenu() const { return m_pPhaseMenu; }

 signals:
  void sig_bnAddPA_clicked();
  void sig_bnAddLA_clicked();
  void sig_bnOpenFile_clicked();
  void sig_bnOpenSelFile(QString strFile);
  void sig_bnSaveFile_clicked();
  void sig_bnCvtToLa_clicked(bool fStackDso);
  void sig_bnConnectDevice_clicked();
  void sig_bnSaveAsFile_clicked();
  void sig_bnSaveAllFile_clicked();
  void sig_bnSaveAsPGVFile_Clicked();
  void sig_bnImportClicked();
  void sig_bnSaveRptClicked();
  void sig_bnBatchCvt_Clicked();
  void sig_bnEnvSettingClicked();
  void sig_bnFontSettingClicked();
  void sig_bnVISAMonitorClicked();
  void sig_bnSsdUtilityClicked();
  void sig_bnSaveAnalogClicked();
  void sig_bnStartCapture_clicked();
  void sig_bnPauseCapture_clicked();
  void sig_bnStopCapture_clicked(bool fDevFull = false);
  void sig_bnRepeatCapture_clicked();
  void sig_bnFastRepeatCapture_clicked();
  void sig_bnPaProtocol_clicked();
  void sig_bnPaThreshold_clicked();
  void sig_bnPaMemory_clicked();
  void sig_bnTunning_Clicked();
  void sig_bnEaDevPtc_clicked();
  void sig_bnEaSettings_clicked();
  void sig_bnEaRunPa_clicked();
  void sig_bnEaStopPa_clicked();
  void sig_bnHwEngTest_clicked();
  void sig_bnPxShowDcOutputWnd_clicked();
  void sig_PxATERptWndToggle(bool fShow);
  void sig_bnEaMemMap_clicked();
  void sig_bnEaFifoMgr_clicked();
  void sig_ThresholdChanged(int iThreshold_mv, int iPod);
  void sig_UpdateSchmitt(bool fSchmitt, bool fSetThresByTip);
  void sig_bnLaMemory_clicked(QWidget* toolBar);
  void sig_LaChModeChanged(int iLaMode);
  void sig_SampleRateChanged(qlonglong i64SampleRate);
  void sig_TrigTypeSelected(int iTrigType);
  void sig_UpdateClkMode(int i32ClkMode);
  void sig_UpdateZoomWnd(int i32ZoomSel);
  void sig_GlitchFilter_clicked(QWidget* toolBar);
  void sig_SWGlitchFilter_clicked(QWidget* toolBar);
  void sig_SWFilterDisplayUpdate(QString text);
  void sig_PhaseSet_clicked(QWidget* toolBar);
  void sig_bnTimingCheckClicked();
  void sig_bnAutoThresClicked();
  void sig_bnLaProtocolSetting_clicked();
  bool sigAddLabel_clicked();
  void sigDelLabel_clicked(int iFlag);
  void sigOnChInfoChanged(LPCHINFO lpChInfo);
  void sigAddCursor_clicked();
  void sigDelCursor_clicked(int iCursorIdx);
  void sigConnectDSO_Clicked();
  void sigResetDsoPhase();
  void sigSetDsoPhase(qlonglong i64DelayPs);
  void sig_bnCh2Language(QString& strLanguage);
  void sig_bnHelpAboutTriggered();
  void sig_bnHelpSupportTriggered();
  void sig_bnHelpMORVELTriggered();
  void sig_bnIncludeWavefrom(int iIndex, bool fLabelChange, bool fRefeshDecode);
  void sig_bnSearchChange(QString Txt, QLabel* pStatus, int iFieldSelect);
  void sig_bnSearchNext(bool fDown);
  void sig_setSearchFocus();
  void sig_MoveToAction(QAction* pAction);
  void sig_bnHideToolBar();
  void sig_bnSaveCSV_clicked();
  void sig_bnSavePCAP_clicked();
  void sig_bnShowLatest_clicked();
  void sig_QuickEnvSelect(int iQuickSetIndex, bool fExtPort);
  void sig_QuickEnvSelectQRX(int iQuickSetIndex, int iTipSel);
  void sig_QuickEnvSelectLA(QString strDecodeName);
  void sig_bnShowSearchResult_clicked(bool checked);
  void sig_bnPaShowTrigger_clicked(bool checked);
  void sig_bnPaShowStatistic_clicked(bool checked);
  void sig_bnPaShowBookmark_clicked(bool checked);
  void sig_bnPaShowExtraRuntimeWnd_clicked(int iIndex);
  void sig_bnExportAvtpMedia_clicked();
  void sig_bnEthernetReport_clicked();
  void sig_bnRcpSettings_clicked();
  void sig_TableView_Show(int iTableSel);
  void sig_bnPALineTextEdited(QString txt);
  void sig_PxAdjLayout(int iLayoutIdx);
  void sig_WaveBrowseIndexChanged(int iZeroBasedIndex);
  void sig_ExtClkSpeedChanged(double dbExtClkSpeed, int iSpdUnit);
  void sig_ShowMsgHintOnWfmArea(QString strMsg);

 public slots:
  void on_bnNewLA_clicked();
  void on_bnNewPA_clicked();
  void on_bnOpenFile_clicked();
  void on_bnSaveFile_clicked();
  void on_bnSaveAsFile_clicked();
  void on_bnSaveAllFile_clicked();
  void on_bnSaveAnalog_clicked();
  void on_bnCvtToLA_clicked();
  void on_bnStackDSO_clicked();
  void on_bnStackDSO2_clicked();
  void on_bnEnvSetting_clicked();
  void on_bnFontSetting_clicked();
  void on_bnVISAMonitor_clicked();
  void on_bnSsdUtility_clicked();
  void on_bnConnectDevPa_clicked();
  void on_bnConnectDevLa_clicked();
  void on_bnPaProtocol_clicked();
  void on_bnPaMemory_clicked();
  void on_bnPaStart_clicked();
  void on_bnLaStart_clicked();
  void on_bnPaStop_clicked();
  void on_bnLaStop_clicked();
  void on_bnLaRepeatStart_clicked();
  void on_bnPaSavePCAP_clicked();
  void on_bnPaSaveCSV_clicked();
  void on_bnPxSaveCSV_clicked();
  void on_bnPaShowLatest_clicked();
  void on_bnPxShowLatest_clicked();
  void on_bnPaSearchUp_clicked();
  void on_bnEaSearchUp_clicked();
  void on_bnPaSearchDown_clicked();
  void on_bnEaSearchDown_clicked();
  void on_bnGlitchFilter_clicked();
  void on_bnSWGlitchFilter_clicked();
  void on_bnPhaseSet_clicked();
  void on_bnTimingCheck_clicked();
  void on_bnAutoThres_clicked();
  void on_bnAddCursor_clicked();
  // The browse group of ziziderov pages (LaToolBarCursors.cpp).
  void on_bnBrowsePrev_clicked();
  void on_bnBrowseNext_clicked();
  void on_spBrowse_valueChanged(int iValue);
  void on_bnLaMemory_clicked();
  void on_pbConnectDSO_clicked();
  void on_tbHide_clicked();
  void on_tbHide_2_clicked();
  void on_tbHide_3_clicked();
  void on_tbHide_4_clicked();
  void on_tbHide_5_clicked();
  void on_setSearchFocus() {}
  void on_HelpMenuTriggered(QAction* action);
  void on_ZoomWndMenuSelected(QAction* action);

 public slots:
  // The waveform's cursors changed: the delete and move-to menus offer the
  // shown cursors ("T" is never deleted from here). Without a record the
  // mirrored one is used again.
  void on_CursorUpdate(LPCURSOR_INFO pCursorInfo);
  // "Delete All" deletes every cursor but "T", one signal each.
  void onbnDelCursorMenu_clicked(QAction* pAction);
  // Checks the zoom-strip entry of that selection.
  void on_UpdateZoomWnd(int i32ZoomSel);

 public:
  void BuildMoveToMenu();
  void UpdateMoveToCursorEntries();
  QMenu* DelCursorMenu() const { return m_pDelCursorMenu; }
  QMenu* MoveToMenu() const { return m_pMoveToMenu; }

 public slots:
  void on_ClkModeSelected(QAction* action);
  void on_PhaseDelayMenuClicked(QAction* action);
  // What the page reports of its stacked oscilloscope: its identity and
  // channel count (none: "Demo").
  void on_DsoDataUpdate(QString strSN, int iChNum);
  // The phase delay between the analyzer and the oscilloscope the
  // waveform reports, in ps.
  void on_DsoStackInfoUpdate(qlonglong i64StackDelay);
  void on_bnDsoActivity_clicked();
  void on_bnLaThreshold_clicked();

  // ---- Acquisition controls (LaToolBarAcquisition.cpp) ----
 public:
  // The sample rates the tool bar offers, highest first; 0 ends the table.
  static const qint64 kSampleRateTable[];
  static constexpr int kSampleRateCount = 21;
  static int SampleRateTableIndex(qint64 rate);
  void SetPageQueries(const LaToolBarPageQueries& queries) { m_Queries = queries; }
  void RebuildSampleRateMenu();
  QList<qint64> SampleRateList(bool fRebuild);
  void RebuildTriggerMenu();
  bool IsTriggerTypeEnabled(int iType) const;
  void UpdateExtClkSpeedRange();
  QMenu* SampleRateMenu() const { return m_pSampleRateMenu; }
  QMenu* TriggerMenu() const { return m_pTrigMenu; }
  int SampleRateIndex() const { return m_iSampleRateIndex; }
  int TrigIndex() const { return m_iTrigIndex; }
  static int TriggerTypeRank(int iType);
 public slots:
  void onbnSampleRateMenu_clicked(QAction* pAction);
  void on_TrigMenuClicked(QAction* pAction);
  void on_bnTrigger_clicked();
  void on_bnLiveMode_clicked();
  void on_ExtClkSpeedUnitChanged(int iIdx);
  void on_ExtClkSpeedValueChanged(double dbValue);
  void on_ExtClkUpdated(double dbValue, int iUnit);
  void on_LaCaptureInfoUpdate(LPTRIG lpTrig, uint iUniqueID, qint32* piThreshold, int i32ClkMode,
                              int i32LaWorkMode, int iChMode, bool fSchimitt, bool fThresByTip);
  void on_LaRecLengthUpdate(QString strMemory, QString strCh, QString strIcon);
  void on_LaCaptureInfoPicUpdate(QPixmap pixmap);

 private:
  qint64 PageMaxSampleRate() const;
  qint64 PageMinSampleRate() const;
  QList<int> TriggerFirmwareIds() const;
  QList<int> CaptureFirmwareIds() const;
  void ApplyTriggerVisibility();
  void SetClockModeIcon(int iMode);
  int CheckedClockMode() const;
  LaToolBarPageQueries m_Queries;
  QMenu* m_pSampleRateMenu = nullptr;
  QMenu* m_pTrigMenu = nullptr;
  bool m_fSchmitt = false;
  bool m_fThresByTip = false;
  // ---- end of acquisition controls ----

  // ---- File, language, help and quick-setup menus (LaToolBarFileMenus.cpp) ----
 public:
  void BuildOpenFileMenu();
  void BuildQuickEnvMenu();
  void UpdateQuickEnvEnables();
  QMenu* OpenFileMenu() const { return m_pOpenFileMenu; }
  QMenu* LanguageMenu() const { return m_pLanguageMenu; }
 public slots:
  void on_OpenFileMenuClicked(QAction* pAction);
  void onbnLanguageMenu_clicked(QAction* pAction);
  void on_QuickSetProtocolPicked(QString strDisplayName);

 private:
  QMenu* m_pOpenFileMenu = nullptr;
  QMenu* m_pLanguageMenu = nullptr;
  // ---- end of file menus ----

  // ---- Protocol-analyzer and ziziderov functions (LaToolBarPaFunctions.cpp) ----
 public:
  void AddSearchFieldName(QString name);
  void ResetSearch();
  void GetSearchState(QString& text, int* piField) const;
  QString SearchText() const;
  void SetSearchState(QString text, int iField);
  int StepSearchAnimation();
  void SetCurrentLineText(int iLine);
  void FitLineEditWidth(QString text);
  void SetTotalLineCount(int n);
  void BuildPaWindowMenu();
  void BuildPxWindowMenu();
  void SetPaActionsVisible(bool fShow);
  void AddExtraRuntimeWindow(QIcon icon, QString name, uint id);
  void RemoveExtraRuntimeWindows();
  void SetWindowMenuChecked(int iIndex, bool fChecked);
  static QString IncludeWaveformText(int iMode, int iIndex);
  void BuildIncludeWaveformMenu();
  int IncludeWaveformIndex() const { return m_iWfmDisplay; }
  void SetPaWaveformMode(int iMode);
  void SelectWaveformDisplay(int iIndex, bool fLabelChange, bool fRefreshDecode);
  void SetZiziderovProtocolText(QString name);
  QMenu* WfmDisplayMenu() const { return m_pWfmDisplayMenu; }
  // Set by the PA page when its instrument's capture settings hold no display.
  bool m_fWfmReselect = false;
 public slots:
  void on_bnPaSearchEdit_textChanged(QString arg1);
  void on_bnEaSearchEdit_textChanged(QString arg1);
  void on_bnPaSearchSelect_currentIndexChanged(int index);
  void on_bnEaSearchSelect_currentIndexChanged(int index);
  void on_TextEdited(QString txt);
  void on_ChangeWindowMenu(QStringList strLst);
  void onbnWFTMenu_clicked(QAction* pAction);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void changeEvent(QEvent* ev) override;

 private:
  QLineEdit* SearchEdit() const;
  QComboBox* SearchSelect() const;
  QMenu* m_pWfmDisplayMenu = nullptr;
  QAction* m_pPaActionSeparator = nullptr;
  QList<QAction*> m_lstPaActions;
  QStringList m_lstExtraWndNames;
  QList<uint> m_lstExtraWndIds;
  bool m_fPaActionsVisible = true;
  int m_iLastWfmDisplay = 1;
  int m_iWfmMode = 0;
  QFontMetrics* m_pMetrics = nullptr;
  // ---- end of PA functions ----

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool MultiInstrument() const;
  void ApplyThresholdText();

  LaToolBarForm* m_pUi;
  QWidget* m_pPage;
  std::function<int()> m_InstrumentCount;
  std::function<bool(QList<int>*, QStringList*)> m_ProbeQuery;
  QMenu* m_pHelpMenu = nullptr;
  QMenu* m_pZoomMenu = nullptr;
  QMenu* m_pDelCursorMenu = nullptr;
  QMenu* m_pMoveToMenu = nullptr;
  bool m_fBrowseUpdating = false;
  void CreateCursorMenus();
  QMenu* m_pClkModeMenu = nullptr;
  QMenu* m_pPhaseMenu = nullptr;
  CURSOR_INFO m_CursorInfo;
  QString m_strMemory, m_strCh, m_strProtocol;
  int m_iThresholdMv[16];
  int m_iTrigIndex = 0;
  int m_iLaWorkMode = 1;
  int m_iPageKind = 2;
  qint64 m_i64PhaseDelayPs = 0;
  bool m_fRunning = false;
  bool m_fPcapEnabled = false;
  bool m_fPxProtocolReady = true;
  bool m_fDeviceBound = true;
  bool m_fDemo = false;
  bool m_fPxReady = true;
  bool m_fPxRunning = false;
  bool m_fCsvEnabled = false;
  bool m_fStopEnabled = true;
  bool m_fImportAllowed = false;
  bool m_fBatchCvtAllowed = false;
  bool m_fTimingCheckAllowed = false;
  bool m_fAutoThresVisible = false;
  bool m_fSearchAvailable = false;
  int m_iSampleRateIndex = -1;
  QList<qint64> m_lstSampleRates;
  int m_iMaxCh = 16;
  int m_iPodCount = 1;
  int m_iModelCode = 200;
  bool m_fDsoAllowed = true;
  bool m_fCvtToLaAvailable = false;
  int m_iBrowseCount = 0;
  int m_iBrowsePos = 0;
  int m_iWfmDisplay = 0;
  int m_iTotalLines = 0;

  // ---- Form menus, threshold popup and cursor-move panel (LaToolBarMenus.cpp) ----
 public:
  // Builds what the page kind hangs on the form's buttons beyond the zoom,
  // clock-mode and phase menus; SetupForPageKind calls it last.
  void BuildFormMenus(int iPageKind);
  void RetranslateFormMenus();
  QMenu* QuickSetMenu() const { return m_pQuickSetMenu; }
  QMenu* WindowMenu() const { return m_pWindowMenu; }
  QMenu* PxWindowMenu() const { return m_pPxWindowMenu; }
  LaCursorMove* CursorMove() const { return m_pCursorMove; }
  // The panel the remote cursor-search commands fill and start.
  LaCursorMove* CursorMoveWidget() const { return m_pCursorMove; }
  LaPopupScrollBar* ThresPopup() const { return m_pThresPopup; }
  // The waveform area the cursor-move panel follows (the page's).
  void SetCursorMoveArea(QObject* pWfmArea);
  // The PA page's capture-mode name on its memory button.
  void SetPaCaptureModeText(int iMode);
  static QString PaCaptureModeName(int iMode);
 public slots:
  // The glitch filters' texts under their buttons (LaToolBarFilters.cpp).
  void on_UpdateGlitchFilter(QString strText, bool fDisabled);
  void onSWFilterDisplayUpdate(QString strText);
  void on_QuickSetSelected(QAction* pAction);
  void on_WindowMenuSelected(QAction* pAction);
  void on_WindowPxMenuSelected(QAction* pAction);
  void on_LAThresSliderCtrlMoved();

 private:
  QMenu* NewWindowMenu();
  void ShowWindowsSelected(int iData, bool fChecked);
  QMenu* m_pQuickSetMenu = nullptr;
  QMenu* m_pWindowMenu = nullptr;
  QMenu* m_pPxWindowMenu = nullptr;
  LaCursorMove* m_pCursorMove = nullptr;
  LaPopupScrollBar* m_pThresPopup = nullptr;
  QObject* m_pCursorMoveArea = nullptr;
  // ---- end of form menus ----
};
