#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "DecoderPluginApi.h"
#include "core/lists/zQListMapFile.h"
#include "decode/DecodeExportRecord.h"
#include "decode/DecodeLabel.h"
#include "decode/DecodeOutputBuffer.h"
#include "decode/DecodeResultCopy.h"
#include "decode/DecodeRun.h"
#include "decode/LA_DECODE_DATA.h"
#include "decode/LaDecodeReport.h"
#include "decode/LiveDecodeSync.h"
#include "decode/LiveReportStore.h"
#include "decode/LiveResultLists.h"
#include "decode/PluginLibrary.h"

class DecodeCaptureSource;
class LaDecodeThread;
class QPainter;
class zQDataStream;

// Binds one decoder plug-in to one decoder row of a logic-analyzer page: it
// owns the library, the configuration record handed to every entry point,
// the page context the plug-in needs (capture, time marks, labels, channel
// map), the decode thread and the decode's results and report text.
//
// A decode request while a decode of this handler runs is kept as one
// pending request (a newer one replaces it) and started when the running
// one ends; the running decode's results and files stay untouched until
// then. All operations run on the GUI thread.
class LaDecodeHandler : public QObject {
  Q_OBJECT

 public:
  enum ProgressState { Decoding = 5, Finished = 6, Converting = 14 };
  // Bits of an item's attribute byte.
  static constexpr quint8 kGroupSizeMask = 0x1F;
  static constexpr quint8 kIdleFlag = 0x20;

  explicit LaDecodeHandler(QObject* parent = nullptr);
  ~LaDecodeHandler() override;

  // Binding and configuration.
  void LoadPlugin(const QString& path);
  bool isBound() const { return library_.isLoaded(); }
  const PluginLibrary& library() const { return library_; }
  void SendMsgInfo();
  void ApplyDefaultSettings();
  // The protocol-analyzer preset record, packed (settings flag, 16 pairs,
  // option mode, option bits, display format, 64 channel pairs, channels).
  void ApplyPresetSettings(const QByteArray& preset, bool presetMode);
  bool OpenConfigDialog();
  void SetChannelInfo(const DecodeLabel* table, int count, int row);
  void SetDeviceModel(int code) { deviceModel_ = code; }
  void SetDeviceChannelCount(int n) { cfg_.deviceChannelCount = n; }
  void SetChannelMapping(bool mapped, bool force);
  void SetChannelMapFromLabel(const int* channels, int n);
  void SetTimeMarks(const DecodeTimeMarks* marks);
  void SetWaveData(const DecodeCaptureSource* source, const void* secondList, bool fileBacked,
                   qint64 sampleRate, qint64 referenceTime, qint64 captureStartMs);
  void SetReferenceTime(qint64 time);
  void CopyChannelSettings(const _PLUGINCFG* source);
  // Settings of a legacy waveform file: the record as at creation, then
  // these fields.
  void ResetFromLegacySettings(quint16 optionBits, qint64 sampleRate, const PluginSettingPair settings[16],
                               const PluginChannelPair channelMap[128], int channelsInUse, quint32 flags);
  void SaveSettings(zQDataStream& stream, int sectionVersion) const;
  void LoadSettings(zQDataStream& stream, int sectionVersion);
  PluginChannelPair* GetChannelMap(int* count);
  QString ChannelText(int index);
  QString ChannelLabel(int index);
  const int32_t* ReportColumnWidths();
  QString ReportColumns(_PLUGINCFG* cfg);
  quint64 PsPerSample() const { return psPerSample_ ? psPerSample_ : 1; }
  bool IsExpandable() const { return (cfg_.flags & PLUGIN_FLAG_NOT_EXPANDABLE) == 0; }
  bool IsBusy() const { return busy_.load(); }
  bool IsConfigured() const { return configured_; }
  bool IsRestored() const { return restored_; }

  // Decoding.
  bool StartDecode();
  bool DecodeNow(bool finish);
  void Abort();
  void ReleaseResults();

  // Results of the last decode.
  bool ResultsReady() const { return resultsReady_; }
  qint64 ResultCount() const { return resultCount_; }
  const int32_t* ResultValues() const { return cfg_.hostValues; }
  const uint64_t* ResultPositions() const { return cfg_.hostPositions; }
  // Attribute byte of item i (group size, idle flag); 0 without attributes.
  quint8 ResultAttribute(qint64 i);
  // The attribute bytes of all items followed by a zero byte; null (count
  // 0) without attributes.
  const quint8* AttributeBytes(qint64* count) const;
  // Report text of the last decode (no copy: it stays valid until the
  // results are released).
  QByteArray ReportText() const { return reportText_; }
  bool ReportHasColourHeader() const { return reportColourHeader_; }
  // The last decode's report text where the plug-in left it, for the
  // customized report: the output file (isFile true) or the named mapping;
  // null in preset mode or when there is none.
  const char* MapReportOutput(bool* isFile);
  bool RowDrawingFlag() const { return rowDrawing_; }

  // Reading the results (LaDecodeHandlerResults.cpp). Items sharing a
  // sample position form groups of at most 31 that DataConv turns into one
  // text; the texts are made only when asked for.
  bool HasResults() const;
  // The display items of a window (picoseconds), one per group, from the
  // item that began before the window to the one after it; kept until
  // another window is asked for.
  const std::vector<LA_DECODE_DATA>& ItemsInWindow(qint64 start, qint64 end);
  bool IndexRangeInWindow(qint64 start, qint64 end, int* first, int* last) const;
  // The group starting at index; its time field holds the sample position.
  bool ItemAtIndex(int index, LA_DECODE_DATA* out);
  QString LabelTextAtIndex(int index);
  QString TextAtIndex(int index);
  qint64 ItemTime(int index) const;
  qint64 FirstResultTime() const;
  // Case-sensitive search of the group texts from time, forward or
  // backward; *index and *valid carry the last match from call to call.
  qint64 FindText(qint64 time, bool forward, const QString& text, int* index, bool* valid);
  // The next group for an export; null rewinds.
  bool ReadNextResult(DecodeExportRecord* out);

  // Live decoding (LaDecodeHandlerLive.cpp): the plug-in's InitProc, then
  // DecodeProc and ReportProc on two workers for the whole run, while the
  // controller's converter appends blocks with every worker parked.
  bool StartLiveDecode(int number, LiveDecodeSync* sync);
  bool RunDecodeProc(bool last);
  bool RunReportProc();
  // The converter's calls, holding all permits.
  void BuildLiveAttributes();
  void TrimLiveResults(qint64 time);
  bool IsLive() const { return live_; }
  // The plug-in's DecodeProc waits for samples that have not arrived.
  bool IsWaitingForSamples();
  // The plug-in's ReportProc waits for results of the next block.
  bool IsReportWaiting() const { return liveReportWaiting_.load(); }
  // The block generation the decoder had read when it last parked for samples.
  quint64 LiveBlockSeen() const { return liveDecoderSeen_.load(); }
  LiveResultLists& LiveLists() { return liveLists_; }
  LiveReportStore* LiveStore() { return liveStore_.get(); }
  // The report model that shows the live store: loaded now, and told of
  // every trimming of the store.
  void AttachLiveReport(LaDecodeReport* report);
  // Block size of the live report store made at the next start (tests).
  void SetLiveReportBlockSize(qint64 bytes) { liveBlockSize_ = bytes; }
  qint64 LiveItemCount() const;
  quint64 LivePosition(qint64 index) const;
  bool LiveItemFailed(qint64 index) const;
  // The callback tables (0 plain, 1 blocking reads).
  PluginCallbackTable* LiveTable(int blocking) { return &liveTables_[blocking ? 1 : 0]; }

  // Plug-ins that export "DrawItQ" draw their row themselves: one paint of
  // the row's rectangle for a window in picoseconds
  // (LaDecodeHandlerDrawing.cpp).
  bool DrawsItself() const;
  void PaintPluginGraphics(QPainter* painter, int x, int y, int width, int height, qint64 start, qint64 end);

  _PLUGINCFG& config() { return cfg_; }
  const _PLUGINCFG& config() const { return cfg_; }
  const PluginTimeInfo& timeInfo() const { return timeInfo_; }
  const PluginLabelEntry* labelTable() const { return labelTable_.data(); }

 signals:
  void sig_DecodeProgress(int progress, int state);
  void sig_resultReady(QObject* handler, int count);
  void sig_Exception(QString text);

 public slots:
  void onThreadFinished(QObject* sender, int count);
  bool onDecodeProgressTimer();

 private:
  friend class LaDecodeThread;

  void ResetRecord();
  void ResetDisplayWindow();
  // Items from index on at one position (at most 31, not past limit).
  int GroupSize(qint64 index, qint64 limit) const;
  // First index in [lo, hi) at or after sample position key (hi when none).
  qint64 SearchPosition(quint64 key, qint64 lo, qint64 hi) const;
  // Converts count items from index with DataConv; false when it fails.
  bool ConvertGroup(qint64 index, int count, quint32 extraFlags, LA_DECODE_DATA* out);
  void BuildLabelTable();
  void SendMessages();
  void PrepareDecodeRecord(const QString& libraryFileName);
  void FinishWithoutDecode();
  void FinishDecode(int count);
  void FetchReport();
  int CallAnalysis(AnalysisFn analysis);
  // On the decode thread: copies the plug-in's arrays, then the attributes.
  int StoreResults(int count, DecodeRun& run);
  void BuildAttributes(qint64 count, DecodeRun& run);

  PluginLibrary library_;
  QString path_;
  bool liveCapable_ = false;
  bool outputThroughCallback_ = false;
  quint32 infoFlags_ = 0;

  _PLUGINCFG cfg_;
  PluginTimeInfo timeInfo_;
  std::vector<PluginLabelEntry> labelTable_;
  PluginLabelEntry* labelTablePointer_ = nullptr;
  QByteArray workDirectory_;

  const DecodeCaptureSource* source_ = nullptr;
  const void* secondList_ = nullptr;
  bool fileBacked_ = false;
  qint64 referenceTime_ = 0;
  quint64 psPerSample_ = 0;
  int deviceModel_ = 0;
  const DecodeLabel* labels_ = nullptr;
  int labelCount_ = 0;
  int row_ = -1;
  DecodeTimeMarks marks_;
  bool marksSet_ = false;

  bool configured_ = false;
  bool restored_ = false;
  bool presetMode_ = false;
  bool keepChannelMap_ = false;
  bool channelMapping_ = false;
  bool resultsReady_ = false;
  bool rowDrawing_ = false;
  std::atomic<bool> busy_{false};
  std::atomic<bool> converting_{false};
  std::atomic<bool> threadRunning_{false};
  bool pendingRequest_ = false;
  DecodeRun run_;
  qint64 resultCount_ = 0;

  QPointer<LaDecodeThread> thread_;
  DecodeResultCopy valuesCopy_;
  DecodeResultCopy positionsCopy_;
  DecodeOutputBuffer output_;
  QString spillName_;
  std::unique_ptr<zQListMapFile<quint8>> attributes_;
  // Live callbacks, handle = the handler.
  static int64_t HostListPosition(void* handle, int64_t sample, void* out);
  static PluginBool HostReportSink(void* handle, int64_t id, const char* text, int32_t length);
  static void ListCreate(void* handle, int32_t id, int32_t recordSize);
  static void ListClear(void* handle, int32_t id);
  static PluginBool ListClearChecked(void* handle, int32_t id);
  static int64_t ListCount(void* handle, int32_t id);
  static int64_t ListTotal(void* handle, int32_t id);
  static PluginBool ListIsEmpty(void* handle, int32_t id);
  static const void* ListAppend(void* handle, int32_t id, const void* element);
  static const void* ListLast(void* handle, int32_t id);
  static const void* ListAt(void* handle, int32_t id, int64_t index);
  static const void* ListAtBlocking(void* handle, int32_t id, int64_t index);
  static int64_t ListNothing(void* handle);
  // Element index of list id, absolute; null beyond the held elements.
  const void* LiveElement(int32_t id, int64_t index) const;
  void BuildLiveTables();
  bool LiveAborted() const { return liveSync_ && liveSync_->Aborted(); }

  bool live_ = false;
  int liveNumber_ = 0;
  LiveDecodeSync* liveSync_ = nullptr;
  QMutex liveReaderWaiting_;  // held while a reader waits for samples
  QMutex liveDecodeRunning_;  // held while DecodeProc runs
  // The block generation the waiting DecodeProc has read up to.
  std::atomic<quint64> liveDecoderSeen_{0};
  std::atomic<bool> liveReportWaiting_{false};
  LiveResultLists liveLists_;
  std::unique_ptr<LiveReportStore> liveStore_;
  QPointer<LaDecodeReport> liveReport_;
  qint64 liveBlockSize_ = LiveReportStore::kDefaultBlockSize;
  PluginCallbackTable liveTables_[2] = {};
  bool liveTablesBuilt_ = false;

  std::vector<LA_DECODE_DATA> displayItems_;
  qint64 displayStart_ = 0;
  qint64 displayEnd_ = 0;
  bool displayValid_ = false;
  qint64 exportCursor_ = 0;
  QByteArray reportText_;
  bool reportColourHeader_ = false;
  void* reportMapping_ = nullptr;  // zqplatform::SharedMemory of a named report
};
