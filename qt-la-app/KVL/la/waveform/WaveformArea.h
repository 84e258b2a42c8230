#pragma once

#include "device/capture/LiveCaptureView.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/COMMENT_INFO.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/DecodeDataSetting.h"
#include "la/waveform/DecoderCatalogue.h"
#include "la/waveform/DsoStackRecord.h"
#include "la/waveform/LiveWaveBuffer.h"
#include "la/waveform/WaveDrawContext.h"
#include "la/waveform/WaveformLayout.h"
#include "la/waveform/WaveformNote.h"
#include "la/waveform/WaveformRowModel.h"
#include "la/waveform/WaveformViewport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <bitset>
#include <memory>
#include <vector>

class QAbstractTableModel;
class WaveFileLoader;
class ChannelLabel;
class QAction;
class QPainter;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class LiveCaptureSource;
class LiveModeThreadHelper;
class WaveformDecoder;
class WaveformLiveWorker;
class WaveformPageLink;
class WfmDataStore;
class zQDataStream;

// The widget that holds and shows one capture of a logic-analyzer page: the
// samples with their time stamps, up to 250 label rows (channels, buses,
// protocol decodes, oscilloscope channels), 26 cursors and one decoder per
// protocol row. It maps time to pixel columns, lays out its panels and
// paints in two layers (lines on the base, texts on the overlay) from row
// images cached until the view changes. The page supplies its capture
// state through a WaveformPageLink and the decoder host its decoders
// through a DecoderCatalogue.
class WaveformArea : public QWidget, public LiveCaptureView {
  Q_OBJECT

 public:
  static constexpr int kMaxLabels = WaveformRowModel::kMaxRows;
  static constexpr int kMaxComments = 10;
  static constexpr int kMaxChannels = 4096;
  // Posted to itself once a page file has been read: the decodes start.
  static constexpr int kStartDecodeEvent = 1003;

  WaveformArea(int iType, int iChannelCount, int iPodCount, QWidget* parent = nullptr);
  ~WaveformArea() override;

  // Neighbours.
  void SetPageLink(WaveformPageLink* link) { m_pPageLink = link; }
  WaveformPageLink* PageLink() const { return m_pPageLink; }
  void SetDecoderCatalogue(const DecoderCatalogue& catalogue);
  const DecoderCatalogue& Catalogue() const { return m_Catalogue; }

  // Data model accessors.
  qint64 CaptureTimeMs() const { return m_i64CaptureTimeMs; }
  quint64 TriggerTimestamp() const { return m_fTrigValid ? quint64(m_i64TrigPos) : 0; }
  void SetTrigger(bool valid, qint64 position);
  bool IsCapturing() const;
  void RequestStopAndWait();
  void ClearStopRequest() { m_fStopRequest = false; }
  bool IsLabelEditPage() const { return m_iPageType == 1 || m_iPageType == 3; }
  bool IsType2Page() const { return m_iPageType == 2; }
  void ResetLabelCount() { m_Rows.count = 0; }
  void SetDsoStackDelay(qint64 delay);
  // The stacked oscilloscope channels (owned by the oscilloscope link until
  // it releases them); rows of type 4 use channel 4096 + k for record k.
  void SetDsoStack(const DsoStackRecord* records, int count);
  const DsoStackRecord* DsoRecord(int channel) const;
  bool HighlightFound() const { return m_fHighlightFound; }
  void SetHighlightFound(bool on) { m_fHighlightFound = on; }
  bool GetCursorMoveResult() const { return m_fCursorMoveResult; }
  QWidget* FindPageWindow(QWidget* from);
  int LabelCount() const { return m_Rows.count; }
  LPCHINFO Label(int row) { return row >= 0 && row < m_Rows.count ? &m_Rows.labels[row] : nullptr; }
  LPCURSOR_INFO Cursors() { return &m_CursorInfo; }
  WfmDataStore* DataStore() { return m_pWfmData.get(); }
  LiveWaveBuffer* LiveBuffer() { return m_pLiveBuf.get(); }
  const WaveformLayout& Layout() const { return m_Layout; }
  int PageType() const { return m_iPageType; }
  int ChannelCount() const { return m_iChannelCount; }

  // Sample lists.
  void ReallocateWfmList(bool mapped);
  bool MappedLists() const { return m_fMappedLists; }
  void GetSampleRange(qint64 start, qint64 end, qint64* firstTime, qint64* firstIndex, qint64* lastIndex,
                      qint64* count);
  void SetCaptureStartTime(const qint64* endMs, const qint64* trigMs);
  // The store was filled by a capture or a file load: builds the block
  // summaries the drawing and searches skip quiet stretches with, and
  // redraws from the first sample.
  void OnCaptureStored();
  // The live run of the page (null before the first): the capture
  // controller's live poll asks it whether the device and the run ended.
  LiveModeThreadHelper* LiveHelper() const { return m_pLiveHelper.get(); }
  // Stops the live run at once and waits for its tasks (before the stream
  // it reads goes away).
  void EndLiveRun();
  bool IsLiveMode() const { return m_fLiveMode; }
  bool IsLivePlay() const { return m_fLivePlay; }
  qint64 LiveSampleCount() const { return m_i64LiveSampleCount.load(); }
  QPushButton* LivePlayButton() const { return m_pLivePlayBtn; }
  // What the live run tells the area (its converter task calls these).
  void ResetLiveSummaries(int channelBits, int recordBytes) override;
  void OnLiveRecordsStored(WfmDataStore* store) override;
  void OnLiveRecordsRemoved(qint64 count) override;
  void UpdateLiveCounts() override;
  // The live worker's state as the capture controller's live poll needs it.
  void SetLiveWorker(WaveformLiveWorker* worker) { m_pLiveWorker = worker; }
  double LiveBufferFillRatio() const;
  bool LiveDataReady() const;
  bool LiveWorkerIdle() const;

  // Waveform section of page files (newest version written, all read back)
  // and the sample block an inactive page is parked with. Progress values
  // move on a 0..10000 scale; a set stop flag ends the sample part.
  static constexpr qint32 kSectionTag = 0x62179694;
  static constexpr qint32 kSectionVersion = 107;
  static constexpr qint32 kOldestSectionVersion = 100;
  bool onSaveLAW(zQDataStream* pDataStream, bool fSettingOnly = false, int* pFileProgress = nullptr,
                 quint64 i64StartTS = ~quint64(0), quint64 i64EndTS = ~quint64(0), int iSWFliterSize = 0,
                 bool* pfForceStop = nullptr);
  bool onLoadLAW(zQDataStream* pDataStream, int* pFileLoadProgress, bool* pfForceStop);
  // Takes the waveform settings a loader kept from another device family's
  // page file: labels, decoder channels, view and cursors. Samples, notes
  // and capture settings stay.
  bool onLoadForeignLAW(const WaveFileLoader* pWaveFileLoader);
  bool onCvtSaveLAW(zQDataStream* pDataStream, uint i32FWID, bool fMappingMode, int* piProgress);
  bool SaveSWFilterData(zQDataStream* pDataStream, bool fClear, int* progress, bool fFromFilterFiles);
  bool LoadSampleData(zQDataStream* pDataStream, int* progress);
  // Why the last load or save failed (empty after a success).
  QString LastFileError() const { return m_strFileError; }
  // Save As exports of the capture or of the part between two times (-1:
  // the first / last sample); false when the store is empty, the file
  // cannot be written, a write failed or the stop flag ended the export
  // (the partial file is removed); LastFileError says why.
  // WaveformAreaExport.cpp.
  bool onSaveTransText(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                       quint64 i64SampleRate, int iFlag, const std::atomic<bool>* pfForceStop);
  bool onSaveSampleText(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                        quint64 i64SampleRate, int iFlag, const std::atomic<bool>* pfForceStop);
  bool onSaveStateText(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                       quint64 i64SampleRate, int iFlag, const std::atomic<bool>* pfForceStop);
  bool onSaveMatlabFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                        quint64 i64SampleRate, int iFlag, bool fIsStateMode,
                        const std::atomic<bool>* pfForceStop);
  bool onSaveBinFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                     quint64 i64SampleRate, int iFlag, bool fIsStateMode,
                     const std::atomic<bool>* pfForceStop);
  bool onSaveTrBinFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                       quint64 iDataBit, int iFlag, bool fIsStateMode, const std::atomic<bool>* pfForceStop);
  bool onSaveVCDFile(QString strFileName, int* piProgress, quint64 i64StartTS, quint64 i64EndTS,
                     quint64 i64SampleRate, int iFlag, bool fIsStateMode,
                     const std::atomic<bool>* pfForceStop);
  // Size estimates the Save As dialog shows (bytes; -1 start: 0, -1 end:
  // the last time stamp, rate 0: 200 MHz).
  qint64 GetEstimateTransFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate);
  qint64 GetEstimateStateFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate);
  qint64 GetEstimateSampleFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate);
  qint64 GetEstimateMatlabFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate,
                                   bool fIsStateMode);
  qint64 GetEstimateBinFileSize(qint64 i64StartTS, qint64 i64EndTS, qint64 i64SampleRate, bool fIsStateMode);
  qint64 GetEstimateVCDFileSize(qint64, qint64, qint64) { return 0; }
  // Whether a stopped export keeps its unfinished file.
  void SetKeepUnfinishedFile(bool keep) { m_fKeepUnfinishedFile = keep; }
  // User notes on the waveform.
  int NoteCount() const { return int(m_Notes.size()); }
  const WaveformNote* Note(int i) const {
    return i >= 0 && i < NoteCount() ? m_Notes[size_t(i)].get() : nullptr;
  }
  int AddNote(const COMMENT_INFO& record, const QByteArray& payload);
  // The payload of the note owning that record (null for none); a new one
  // for it, whose size the record then gives.
  QByteArray* NotePayload(const COMMENT_INFO* record);
  void SetNotePayload(const COMMENT_INFO* record, const QByteArray& bytes);
  // The note windows made anew for the notes held (after a page file was
  // read, on the GUI thread).
  void RebuildUserComments();
  QMenu* NoteMenu() const { return m_pNoteMenu; }
  QPushButton* NoteButton() const { return m_pNoteBtn; }
  int NoteAddState() const { return m_iNoteAddState; }
  // The span marks and arrows of the notes, and the rectangle being dragged.
  void DrawNotes(QPainter* painter);

  // Time scale and cursors.
  int TimeToX(quint64 t) const;
  quint64 XToTime(int x) const;
  bool SetTimePerDiv(quint64 psPerDiv);
  qint64 UpdateMaxTimeDivIdx();
  bool SaveViewState(int flags);
  bool RestoreViewState(int flags);
  bool GotoCursor(int cursor);
  void GotoTimestamp(quint64 t, bool addCursor);
  int HitTestCursor(const QPoint& pos) const;
  void SnapCursorToEdge(const QPoint& pos, int cursor);
  void UpdateScrollBars(bool keepEnabled);
  void SetDisplayRange(qint64 start, qint64 width);
  qint64 DisplayStart() const { return m_View.start; }
  qint64 DisplayWidth() const { return m_View.width; }
  int TimeDivIdx() const { return m_View.timeDivIdx; }
  int MaxTimeDivIdx() const { return m_View.maxTimeDivIdx; }
  void SetCurrentCursor(int cursor) { m_iCurCursor = cursor; }
  int CurrentCursor() const { return m_iCurCursor; }
  // Moves cursors "A" to "Y" (not "T") with the trigger after a capture.
  void RebaseCursorsOnTrigger();

  // The zoom strip the page shows (selection -2 all channel and bus rows
  // in one band, 0 the selected rows, n > 0 the first n rows; at most four
  // rows, 16 pixels apart): its height, its overview image of the whole
  // capture, and the shown range and cursors drawn over a copy of it.
  int ZoomWindowHeight(int iSelection) const;
  QList<int> ZoomWindowRows(int iSelection) const;
  QPixmap GetZoomWaveform(int iSelection, int iWidth, int iHeight);
  void DrawZoomViewRange(QPainter* p, int iWidth, int iHeight);
  void DrawZoomCursors(QPainter* p, int iWidth, int iHeight);

  // Layout.
  void RecalcLayout(bool force);
  void PlaceButtons();
  void ReloadColumnOptions();
  // The display fonts changed: the rows and columns are painted anew.
  void ApplyDisplayFonts();
  // Shows the Channel, Value, Trigger and Activity columns as given (a page
  // that keeps its own switches; the Options are not written).
  void SetColumnSwitches(const bool show[WaveformLayout::kColumns]);
  void HideDecodeButtons();
  // The add button's menu (editing pages; null elsewhere).
  QMenu* AddMenu() const { return m_pAddMenu; }
  QMenu* LabelSaveRecallMenu() const { return m_pLabelSaveRecallMenu; }
  // Texts of the buttons and the add menu in the current language.
  void RetranslateUi();
  static void ShowMainWindowMessage(QWidget* from, const QString& text);

  // Label rows.
  int AddChannelLabel(const QString& name, int channel);
  int AddBusLabel(const QString& name, const std::vector<int>& channels, int radix);
  int AddProtocolLabel(const QString& name, const QString& decoder);
  int AddDsoLabel(const QString& name, int dsoChannel);
  bool LabelHasData(const CHINFO* label, int row) const;
  bool IsChannelConnected(int channel) const;
  bool IsChannelInData(int channel) const;
  // Bits of the given words set the connected / present channels from
  // channel 0 on; channels past the words keep their state.
  void SetPodConnectMask(const quint64* words, int wordCount);
  void SetFwDataMask(const quint64* words, int wordCount);
  void SetChannelsPerDevice(int n) { m_iChPerDevice = n; }
  // The connected analyzer's channels, pods, analog numbering and channels
  // per device (0 for a single device).
  void SetChannelLayout(int iChannelCount, int iPodCount, bool fAnalogFromOne, int iChPerDevice);
  bool IsChannelMappingOn() const { return m_fChMapping; }
  // Channels seen at 1 (low, high 64 bits) and at 0 (low, high) during the capture.
  void onUpdateChActivity(const quint64 activity[4]);
  // The texts of the Trigger column for a row: level and don't-care codes
  // as "0", "1", "X" (plus "b" for several channels); edges as glyph codes.
  QString TriggerColumnText(int row, std::vector<int>* edgeCodes) const;
  // The used channels (full width, one bit per channel up to 4095).
  std::bitset<kMaxChannels> UsedChannelMask() const;
  void UpdateChannelMask();
  int HitTestLabelRow(int y, int* channel) const;
  QString ChannelText(int channel) const;

  // Replaces the rows by the saved set of that name; nothing when no set
  // has it.
  bool RecallLabelSet(const QString& name);
  // Replaces every row by copies of labels, the decoder rows taking the
  // decoder settings of configs (one per label; empty: the defaults). No
  // decode starts (batch reports decode row by row).
  void ReplaceLabels(const CHINFO* labels, int count, const QVector<QByteArray>& configs);
  void DeleteAllLabels();
  // The CSV import from a chosen file (steps after the file prompt).
  void ImportCsvFile(const QString& path);

  // Row list operations.
  // The selected rows in ascending order followed by -1 (the caller frees
  // the array with delete[]).
  int* SelectedLabelIndexes() const;
  // Exactly these rows selected; the first becomes the focus row.
  void SelectLabels(QList<int> rows);
  void SelectLabel(int row, bool selected);
  bool IsLabelSelected(int row) const {
    return row >= 0 && row < kMaxLabels && m_Rows.selected.test(size_t(row));
  }
  bool RefuseEditWhileCapturing();
  void EnableLabelButtons(bool enable);
  bool IsLabelExpandable(int row) const;
  bool GetSelectedChannelMask(QByteArray* bytes) const;
  void MakeUniqueLabelName(int row, int suffix);
  // Deletes a row with its channel list and decoder (the report is withdrawn first).
  void DeleteLabel(int row);
  void MoveSelectedLabels(int position);
  void MergeSelectedLabels(int target);
  void DecomposeLabel(int row);
  void DuplicateSelectedLabels();
  void StepAnalogScale(int row, int steps);
  void DragAnalogOffset(int row, const QPoint& mouse);
  int HitTestAnalogMarker(const QPoint& mouse) const;
  void ScrollLabelsByWheel(int steps);
  // Places one name widget per row in the label panel, at its row, with the
  // row's texts, kind and marks.
  void RelayoutLabels();
  ChannelLabel* LabelWidget(int row) const {
    return row >= 0 && row < int(m_LabelWidgets.size()) ? m_LabelWidgets[size_t(row)] : nullptr;
  }

  // Decoder bindings.
  void StartDecode(int row);
  bool HasDecoders() const;
  bool IsDecodeRunning() const { return m_iRunningDecodes != 0; }
  bool IsDecodeBusy() const;
  QStringList GetDecodeDisplayNames() const;
  void SelectDecodeReport(const QString& name);
  QAbstractTableModel* DecodeReportAt(int row) const;
  const int* GetDecodeChannelMap(int row, int* count) const;
  QStringList GetDecodeChannelNames(int row) const;
  WaveformDecoder* DecoderAt(int row) const {
    return row >= 0 && row < kMaxLabels ? m_Rows.decoders[row] : nullptr;
  }
  // Configures a fresh decoder exactly like the one bound to a decoder row
  // (channels, labels, capture, times, plug-in and its settings); false
  // when the row is not a bound decoder row or nothing can be decoded.
  bool PrepareDecoderForRow(int row, WaveformDecoder* decoder);
  void ClearReportSelection() { m_iSelReport = -2; }
  bool HasSelectedDecode() const { return m_iSelReport != -2; }
  int SelectedReport() const { return m_iSelReport; }
  QString ReportName(int row) const;
  // The quick setup of the LA page: with replace every row goes first; an
  // empty protocol adds four channel rows, a decoder name its protocol row
  // bound to the channels (one channel row each). False when the decoder
  // row could not be made.
  bool ApplyQuickEnvironment(const QString& protocol, int count, const int* channels, bool replace);

  // Painting.
  void paintMyGL(QPainter* base, QPainter* overlay);
  void RenderWaveformRows();
  bool NeedsIndexRebuild() const;
  // Clamps the view and rebuilds the column sample table.
  void onDataUpdate();
  const std::vector<qint64>& ColumnSampleTable() const { return m_ColumnSample; }
  bool RedrawAllPending() const { return m_fRedrawAll; }
  int RowRenderCount() const { return m_iRowRenders; }
  // The row's top in widget coordinates, -1 past the last row.
  int RowTop(int row) const;

 signals:
  void QueryDBCnt(quint64* i64WfmCnt, quint64* i64DecodeCnt);
  void sig_LabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup);
  void sig_CursorUpdate(LPCURSOR_INFO lpCursorInfo);
  void sig_MessageHint(QString strText);
  void sig_CursorMoved();
  void sig_CursorMoved_WithIdx(int iCursorIdx);
  void sig_DisplayRangeChange();
  void sig_ChannelMaskUpdate(quint64 i64ChMask);
  void sig_ChannelMaskUpdate_128(quint64 i64ChMask, quint64 i64ChMaskH);
  void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel* pTable, int* pInfo);
  void sig_UpdateDsoStackInfo(qint64 i64DsoStackDelay);
  void sig_UpdateDecodeProgress(double dbProgress, int iCaptureFlag);
  void sig_SetToolbarDisable(bool fDisable);
  void sig_ShowLastSelectedReport();
  void sig_UpdateTimeStamp(quint64 i64TimeStamp, bool fHighLightFocus);
  void sig_DataChange();
  void sig_CloseChSetting();
  void sig_DecodeLabelUpdate(bool fNameChangeOnly);
  void sig_OpenTrigSettingDlg(int iTrigType);
  void sig_SetLivePlay(bool fLivePlay);
  void sig_LiveProgressUpdateSelf();
  void sig_LiveProgressUpdate();
  void sig_LiveThFinished();

 public slots:
  // Capture slots: the page announces a capture, reports its end and
  // attaches a stacked oscilloscope.
  void onStartCapture();
  void onStopCapture();
  void onStopCaptureEx(bool fRunDecode);
  void onClearWaveform();
  void onClearWaveformEx();
  void on_SetLivePlay(bool fOn);
  void onLivePlayBnClicked();
  void onUpdateCaptureTime(qulonglong i64CaptureTime);
  void onVScroll(int iValue);
  void on_ShowMsgHint(QString strText);
  void onDsoStackInfoUpdate(QString strSN, int iDsoChNum);
  void onDsoWfmRelease();
  void on_ResetDsoPhase();
  void on_SetDsoPhase(qlonglong i64DelayPs);
  void onRefreshDecode();
  void onForceStopDecode();
  void onDecodeProgressTimer();
  void onThreadFinished(QObject* handler, int iAnalysisCount);
  void onDecodeProgressUpdate(int iProgress, int iFlag);
  void onDecodeException(QString strException);
  void onZoomBtnClicked();
  void onNewtonTimer();
  void onVScrollTimer();
  void onRBtnMenuClicked(QAction* pAction);
  void onTimeDivMenuClicked(QAction* pAction);
  void on_LiveProgressUpdate();
  // Live capture: the page prepares the area, starts the run on its
  // capture controller's stream and stops it (the first stop drains).
  void onPrepareLiveCapture();
  void onStartLiveCapture(LiveCaptureSource* pLaCapture);
  void onStopLiveCapture();
  void on_LiveFwCvtFinished();
  void onLiveProgressTimer();
  // The label column's add and delete buttons (editing pages).
  bool onAddDefaultLabel(bool fFocus = true);
  bool onAddDefaultParallelBus(bool fFocus = true);
  bool onAddDefaultProtocol(QString strDecodeDisplayName);
  bool onAddDefaultMSOLabel(bool fFocus = true);
  bool onAddSpecifiedLabel(int iCh, QString strLabelName);
  // Replaces every row by one per channel (analog channels as 8192 + n).
  bool onAddLabels(QList<int> iaLACh, QList<int> iaMSOCh);
  void onDelLabel(int iIndex, bool fTemp = false);
  // 0: rows without data; 1: selected rows; other: all rows.
  void onDelLabelOptionClicked(int iLabelDelOption);
  void onUpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin);
  void onUpdatePodBMapping(bool fPodBMapping, bool fLoadFile);
  void onAddMenuSelected(QAction* pAction);
  void onProtocolPicked(QString strDisplayName);
  void onDeleteBnClicked();
  // Appends a copy of the record (the table keeps its own channel list);
  // false when all rows are in use.
  bool onAddLabel(LPCHINFO lpChInfo, bool fTemp = false);
  // Saved label sets and the CSV import of the add menu.
  void LabelSaveRecallDialog(int iLabelDialogType);
  void onLabelBtnSaveClicked();
  void onLabelBtnOverwriteClicked();
  void onLabelBtnClearAllClicked();
  void onUpdateLabelSaveRecallList();
  void onLableBtnImportFromCSVClicked();
  void onLableBtnImportFromCSVCheck();
  void onCloseLabelSaveRecallDialog();
  // The channel-setting popup of the selected row (mode 1; with apply the
  // record is applied without a popup) and what it sends back.
  void OpenChannelSetting(LPCHINFO record, int mode, LPCHINFO kindMemory, bool apply);
  void onLabelUpdate(LPCHINFO lpChInfo);
  // All rows replaced by packed label data: one decode row and its channel
  // rows (onLabelChanged), or one row per decoder preset and one per
  // channel (onLabelChangedEx).
  void onLabelChanged(quint8* bLabelData);
  bool onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                        const char** pszDecodeName, const char** pszDisplayName, bool fDoAnalysis);
  void onbnProtocolSettingClicked();
  // Cursor searches (iCursorCount cursors from iCursor on, starting at the
  // time of iRefCursor); GetCursorMoveResult tells whether all were placed.
  void onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                          qulonglong i64Time_ps);
  void onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iChannel,
                          int iEdgeCount, int iEdgeType);
  void onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                qulonglong i64Value, qulonglong i64Mask);
  void onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                int iPulseType, int iCondition, qlonglong iT1_ps, qlonglong iT2_ps);
  void onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                               QString strText);
  // User notes (WaveformAreaNotes.cpp): the note button's menu, placing a
  // note by dragging a rectangle over the waveform, and showing, hiding,
  // recolouring, going to and deleting notes.
  void onCommentAdd();
  void onCommentShowHide();
  void onCommentColorChange(QAction* pAction);
  void onCommentDelete();
  void onCommentGoto();
  void onFinishAddComment();
  void onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
  void onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
  void onDelUserComment(QWidget* pWidget);
  void onDelAllUserComment();
  void onReloadUserCommentMenu();
  void onCreateCommentColorSelector(QMenu* pMenu, int iIndex);
  // Cursors (WaveformAreaCursors.cpp): the first free one 15 pixels right
  // of the one before it; one or, with -1, all deleted (times stay); the
  // trigger cursor "T"; the view centred on a time (with a new cursor) or
  // brought to a search result; the tool bar's "Move to" entries.
  void onAddNewCursor();
  void onDelCursor(int iCursorIdx);
  void onTrigCursorPosChanged(qulonglong i64TrigPos, bool fTrigValid);
  void onSetCenterTimeStamp(qulonglong ui64TimeStamp);
  void onSetSearchTimeStamp(qulonglong ui64TimeStamp);
  void onMoveToAction(QAction* pAction);
  // The zoom strip's pointer: a click beside the window jumps, a drag in it
  // pans, the wheel zooms about the waveform's middle (WaveformAreaZoom.cpp).
  void ZoomWindowMouseEvent(QEvent* pEvent, int iZoomWidth);
  // The horizontal scroll bar: a position in 2^32 ps units, the slider
  // dragged, and its step, page and end actions.
  void onHScroll(int iValue);
  void onHScrollBarDragged(int iValue);
  void onHScrollBarAction(int iAction);

 public:
  // Menus of the waveform area: type 0 the label column's, 1 a dragged time
  // range's, 2 the column captions'.
  void ShowRightButtonMenu(QPoint pos, int iType);
  QMenu* RightButtonMenu() const { return m_pRBtnMenu; }
  void ZoomToTimeRange(quint64 t1, quint64 t2);
  void BuildTimeDivMenu();
  QMenu* TimeDivMenu() const { return m_pTimeDivMenu; }
  // One zoom step at column x as the wheel gives it (delta > 0 zooms in).
  void ZoomByWheel(int delta, int x);
  void OpenTriggerSettings();
  bool IsPanning() const { return m_fPanning; }
  // Whether a pan released after elapsedMs, dx pixels from its press, last
  // moved at lastMoveMs, coasts on.
  static bool PanCoasts(qint64 elapsedMs, int dx, qint64 lastMoveMs);
  bool IsCoasting() const { return m_NewtonTimer.isActive(); }
  int LabelColumnWidth() const { return m_Layout.labelPanel.width(); }
  int ColumnWidth(int column) const { return m_Layout.column[column].width(); }
  bool IsColumnShown(int column) const { return m_fShowColumn[column]; }
  int FocusLabel() const { return m_Rows.selectedRow; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  // Pinch gestures zoom; the event the area posts itself after a page file
  // was read starts the decodes.
  bool event(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The page-file section reads and writes the rows, cursors, notes, view
  // and samples this widget holds.
  friend class WaveformPageFileSection;
  // The painter draws the rows, the panels and the columns of this widget.
  friend class WaveformAreaPainter;
  // The pointer input reads the view, rows and cursors and moves them.
  friend class WaveformPointerInput;

  int NewLabel(const QString& name, int type);
  qint64 SearchReferenceTime(int iRefCursor) const;
  bool RefuseEmptySearch(int iCursor);
  void PlaceSearchCursor(int iCursor, int* placed, qint64 t);
  void EndCursorSearch(int iCursor, int placed, int wanted, bool fMoveRight);
  // First time stamp and span (at least 1 ps) of the capture; false when empty.
  bool ZoomSpan(qint64* first, qint64* span) const;
  void DrawZoomRow(QPainter* base, QPainter* overlay, int row, const WaveDrawContext& ctx, int y, int w,
                   int h);
  qint64 ClampScrollStart(qint64 start, qint64 first) const;
  // The row whose label lies at y, -1 none.
  int LabelRowAt(int y) const;
  // Fills the add menu: label counts up to the channel count, the parallel
  // bus, the protocol picker when decoders are installed, the CSV import.
  void BuildAddMenu();
  // Scrolls the label list to its end when it grew past countBefore.
  void RevealAddedRows(int countBefore);
  void RetitleAddMenu();
  // Channel after the last channel or bus row's (0 past the last channel).
  int NextFreeChannel() const;
  int NextFreeAnalogChannel() const;
  int AddPackedRow(const QByteArray& name, int type, const std::vector<qint32>& channels, int colour,
                   int height, const QByteArray& decoderName, qint32 flags);
  void ApplyEditedRecord(int row, LPCHINFO lpChInfo);
  bool IsMappedPortChannel(int channel) const;
  // Sets flag bit 0 of a channel row inside the mapped-port range (and
  // with clearOutside clears it outside).
  void MarkMappedPort(int row, bool clearOutside = false);
  void SelectOnly(int row);
  void PrepareDecoder(int row, WaveformDecoder* decoder);
  WaveformDecoder* EnsureDecoder(int row);
  QRect AreaRect() const;
  int OptionInt(int index, int fallback) const;
  void WaitWhilePainting();
  void AskRemoveNotes();
  void FinishCapture(bool keepFrozen, bool runDecode);

  // View state.
  WaveformViewport m_View;
  std::vector<qint64> m_ColumnSample;
  bool m_fTrigValid = false;
  bool m_fKeepUnfinishedFile = false;
  qint64 m_i64TrigPos = 0;
  qint64 m_i64PrevTrigPos = 0;
  int m_iZoomPanX = 0;
  qint64 m_uFirstDrawIdx = 0;
  qint64 m_uLastDrawIdx = 0;
  qint64 m_i64DrawnStart = 0;
  bool m_fHighlightFound = true;
  bool m_fHighlightShown = false;
  qint64 m_i64HighlightTime = 0;
  qint64 m_i64CaptureTimeMs = 0;
  QPixmap m_pixPrevCapture;
  QPixmap m_pixRowsOverlay;
  QPixmap m_pixRowsBase;
  // The two layers of the last paint, reused while the size stays: every
  // paint overwrites them whole, and fresh 8 MB images cost page faults.
  QImage m_imgPaintBase;
  QImage m_imgPaintOverlay;
  mutable QMutex m_mtxRowImages;
  qint64 m_i64TableStart = -1;
  qint64 m_i64TableWidth = -1;
  qint64 m_i64DsoStackDelay = 0;

  // Panels and buttons.
  WaveformLayout m_Layout;
  QRect m_rcParent;
  bool m_fShowColumn[WaveformLayout::kColumns] = {true, false, false, false};
  QFont m_fontHeader{"Arial", 9};
  QFont m_fontRuler{"Arial", 7};
  QFont m_fontCursor{"Courier", 8};
  QPushButton* m_pAddBtn = nullptr;
  QPushButton* m_pDelBtn = nullptr;
  QPushButton* m_pZoomInBtn = nullptr;
  QPushButton* m_pZoomOutBtn = nullptr;
  QPushButton* m_pStopDecodeBtn = nullptr;
  QPushButton* m_pDecodeBtn = nullptr;
  QPushButton* m_pLivePlayBtn = nullptr;
  QPushButton* m_pNoteBtn = nullptr;
  QMenu* m_pAddMenu = nullptr;
  QMenu* m_pProtocolMenu = nullptr;
  QMenu* m_pLabelSaveRecallMenu = nullptr;
  QMenu* m_pLabelDeleteMenu = nullptr;
  QWidget* m_pLabelPanel = nullptr;
  std::vector<ChannelLabel*> m_LabelWidgets;
  QScrollBar* m_pHScroll = nullptr;
  QScrollBar* m_pVScroll = nullptr;

  // Data.
  std::unique_ptr<WfmDataStore> m_pWfmData;
  std::unique_ptr<LiveWaveBuffer> m_pLiveBuf;
  bool m_fLivePlay = true;

  // The label rows with their decoders and selection.
  WaveformRowModel m_Rows;

  // Widget state.
  int m_iPageType;
  bool m_fMappedLists = false;
  bool m_fLiveMode = false;
  bool m_fRedrawAll = true;
  bool m_fStopRequest = false;
  bool m_fPainting = false;
  int m_iVScrollPos = 0;
  int m_iChannelCount;
  int m_iPodCount;
  int m_iChPerDevice = 0;
  int m_iRunningDecodes = 0;
  int m_iSelReport = -1;
  bool m_fNoAutoDecode = false;
  QTimer m_DecodeProgressTimer;
  CURSOR_INFO m_CursorInfo;
  int m_iCurCursor = 0;
  bool m_fCursorMoveResult = false;
  bool m_fChMapping = false;
  bool m_fChMappingAtCapture = false;
  std::bitset<kMaxChannels> m_PodConnect;
  std::bitset<kMaxChannels> m_FwData;
  quint64 m_i64ChActivity[4] = {0, 0, 0, 0};
  std::atomic<qint64> m_i64LiveSampleCount{-1};
  // The live run's batches and its end, taken up on the GUI thread by the
  // live progress timer (nothing is posted from the run's threads).
  std::atomic<qint64> m_i64LiveBatches{0};
  std::atomic<bool> m_fLiveRunEnded{false};
  qint64 m_i64LiveBatchesSeen = 0;
  QTimer m_LiveProgressTimer;
  std::unique_ptr<LiveModeThreadHelper> m_pLiveHelper;
  DecoderCatalogue m_Catalogue;
  WaveformPageLink* m_pPageLink = nullptr;
  int m_iRowRenders = 0;
  const DsoStackRecord* m_pDsoStack = nullptr;
  int m_iDsoStackCount = 0;
  WaveformLiveWorker* m_pLiveWorker = nullptr;
  bool m_fBulkLabelChange = false;
  // Each note at its own address: its window holds its record.
  std::vector<std::unique_ptr<WaveformNote>> m_Notes;
  // Notes a page file replaced, kept while their windows live.
  std::vector<std::unique_ptr<WaveformNote>> m_RetiredNotes;
  QMenu* m_pNoteMenu = nullptr;
  int m_iNoteAddState = 0;  // 0 none, 1 armed, 2 dragging
  int m_iNoteAddType = 0;
  QPoint m_ptNoteCorner[2];
  void ConnectNoteWidget(LaUserComment* widget);
  void DestroyNoteWidgets();
  int m_iSectionReserved = 0;
  QString m_strFileError;
  QPointer<QWidget> m_pChSetting;

  // Decoder presets a protocol page handed over.
  DecodeDataSetting m_DecodeSetting{};
  bool m_fSinglePreset = false;
  std::vector<DecodeDataSetting> m_DecodeSettings;

  // Channel mapping.
  bool m_fAnalogFromOne = false;
  QStringList m_strMapPortNames;
  int m_iChMapBegin = -1;

  // Pointer and wheel state.
  void LeftPress(QMouseEvent* event);
  void RightPress(QMouseEvent* event);
  void LeftRelease(QMouseEvent* event);
  void RightRelease(QMouseEvent* event);
  void LabelSelectionStep(int row, Qt::KeyboardModifiers modifiers);
  void HoverPointer(const QPoint& pos);
  int RowUnder(int y) const;
  QRect TimeDivBox() const;
  QRect CaptionStrip() const;
  quint64 PsPerSample() const;
  // Developer key: the pulse widths of the selected channel rows, counted
  // into CSV files in the instance's temporary folder.
  void WritePulseStatistics();
  QPoint m_ptLast;
  QPoint m_ptPrev;
  QPoint m_ptPanPress;
  bool m_fPanning = false;
  bool m_fDsoPhaseDrag = false;
  QElapsedTimer m_PanClock;
  qint64 m_iLastMoveMs = 0;
  double m_dbInertiaSpeed = 0;
  double m_dbInertiaDir = 0;
  double m_dbInertiaDecay = 0;
  double m_dbInertiaDecrement = 0.0005;
  QTimer m_NewtonTimer;
  QTimer m_VScrollTimer;
  int m_iRowResize = -1;
  bool m_fLabelColResize = false;
  int m_iColResize = -1;
  bool m_fDragLabels = false;
  bool m_fDragMoved = false;
  int m_iDragSrcLabel = -1;
  bool m_fClickInLabel = false;
  int m_iDragCursor = -1;
  int m_iDragAnalog = -1;
  bool m_fRBtnDrag = false;
  QPoint m_ptRBtnPress;
  QPoint m_ptRBtnCur;
  qint64 m_i64RBtnStart = 0;
  qint64 m_i64RBtnEnd = 0;
  bool m_fDragBoxShown = false;
  // Touchpads send wheel deltas far below one notch: they add up to notches.
  int m_iWheelRemainder = 0;
  qreal m_dbPinchScale = 1.0;
  QMenu* m_pRBtnMenu = nullptr;
  QMenu* m_pTimeDivMenu = nullptr;

  // Saved label sets and CSV import.
  QString m_strLabelSaveName;
  QPointer<QLineEdit> m_pLabelSaveEdit;
  QStringList m_CsvRows;
  int m_iCsvRow = 0;
  bool m_fCsvRowOk = true;
  bool m_fCsvStop = false;
  QString m_strCsvError;
  QString m_strCsvDetail;
  QString m_strCsvFolder;
};
