#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "device/records/CaptureDataSource.h"
#include "device/records/XRNConvertWfmThread.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/ProtocolTriggerEdit.h"

#include "device/capture/ChannelActivityBuffer.h"
#include "device/capture/GlitchFilterSetting.h"
#include "device/capture/LaCaptureRun.h"
#include "device/capture/LaCaptureSettings.h"
#include "device/capture/LiveCaptureSource.h"
#include "device/capture/StrapSettingItem.h"
#include "dso/link/DsoChannelWaveform.h"
#include "dso/link/DsoStackSettings.h"

struct DsoStackDialogRun;
class DsoStackSession;
class LaCapturePage;
class StackDso;
class LaTrigRecordTable;
struct LevelTriggerEdit;
class WfmDataStore;
class XRNConvertWfmThread;
class zQDataStream;

using LPTRIG = LaTrigRecord*;
Q_DECLARE_METATYPE(LPTRIG)

// Settings snapshot read by the page's quick-environment code.
struct CaptureSettingsSnapshot {
  quint64 sampleRate = 0;
  quint64 reserved = 0;
  qint64 thresholds[16] = {};
  qint32 triggerKind = 0;
  quint8 podBMapping = 0;
  quint8 timeStamp = 0;
};

// The capture controller of one logic-analyzer page. It holds the page's
// devices, acquisition settings (LaCaptureSettings) and trigger command
// image, pushes them to the analyzers through DeviceApi when a capture
// starts, polls the capture to its end on a 100 ms timer, hands the
// captured bytes to the waveform conversion (XRNConvertWfmThread pulls
// them through ReadCaptureData) and reports to the page through its
// signals; what needs a person it asks the page (LaCapturePage). Its parts
// by role: the settings value and its page-file form
// (CaptureSettingsBlock, XRN_LaCapturePageFile.cpp), the settings push
// of each storage family (XRN_LaCaptureSend.cpp), the start, poll and read
// of a run (XRN_LaCaptureStart/Poll/Read.cpp, the run's state in
// LaCaptureRun), the trigger dispatch (XRN_LaCaptureTrigger.cpp).
//
// Lives in the GUI thread. The conversion thread calls the read-back
// operations; they write only the read counters and skip flags, which the
// GUI thread only reads.
class XRN_LaCapture : public QObject, public CaptureDataSource, public LiveCaptureSource {
  Q_OBJECT

 public:
  static constexpr uint32_t kNoSlot = 32;
  static constexpr int kMaxDevices = 8;
  static constexpr int kPodCount = LaCaptureSettings::kPodCount;
  static constexpr qint64 kWorkBufferSize = 0x1400000;
  static constexpr int kCurrentSettingsVersion = 124;
  static constexpr int kStateClockSize = LaCaptureSettings::kStateClockSize;
  static constexpr int kGlitchFilterSize = LaCaptureSettings::kGlitchFilterSize;
  static constexpr int kDeskewSize = LaCaptureSettings::kDeskewSize;
  static constexpr int kSwFilterSize = LaCaptureSettings::kSwFilterSize;
  static constexpr int kSwFilterHighSize = LaCaptureSettings::kSwFilterHighSize;
  static constexpr int kLevelImageSize = 1180;
  static constexpr int kTimeoutImageSize = 304;
  // Bounds on sizes read from a page file.
  static constexpr quint32 kMaxClauseDataLength = 1u << 20;
  // The state-machine ("Parallel Clause") trigger kind.
  static constexpr int kClauseKind = 4;
  static constexpr qint32 kMaxSegmentPairs = 64;
  static constexpr qint64 kMaxSegmentSamples = 1ll << 28;
  static constexpr int kDsoInfoTextRoom = 32;
  static constexpr int kMaxLoggerFolderLength = 4096;

  // Whether new pages are live pages (set by the main window).
  static bool newPageIsLive;
  // Thresholds last sent by SendThresholdsIfChanged, shared by all pages.
  static qint32 lastSentThresholds[kPodCount];

  XRN_LaCapture(LaCapturePage* page, WfmDataStore* store);
  ~XRN_LaCapture() override;

  // The acquisition settings as a value (its page-file form is
  // CaptureSettingsBlock), and where the current capture run stands.
  const LaCaptureSettings& Settings() const { return settings_; }
  const LaCaptureRun& Run() const { return run_; }

  // Accessors.
  quint64 GetDataSampleRate() const { return dataRate_ ? dataRate_ : settings_.selectedRate; }
  quint64 GetSampleRate(bool ofData) const { return ofData ? dataRate_ : settings_.selectedRate; }
  quint64 GetSelectedSampleRate() const { return settings_.selectedRate; }
  int GetChannelCount() const { return settings_.channelMode; }
  qint64 GetMemorySize() const { return settings_.memoryDepth; }
  qint64 GetEffectiveCaptureSize() const { return effectiveSize_; }
  void GetCaptureTimes(qint64* stop, qint64* start) const;
  bool IsStateMode() const { return settings_.clockMode != 0; }
  bool IsReadThreadEnded() const { return run_.readThreadEnded; }
  quint32 GetDeviceTriggerOffset(int index) const;
  int GetStorageMode() const { return settings_.storageMode; }
  int GetClockMode() const { return settings_.clockMode; }
  int GetDeviceCount() const { return deviceCount_; }
  uint32_t GetSlot(int device) const {
    return device >= 0 && device < kMaxDevices ? slots_[device] : kNoSlot;
  }
  int GetFirmwareModeId() const { return settings_.firmwareModeId; }
  qint32 GetThreshold(int pod) const { return pod >= 0 && pod < kPodCount ? settings_.thresholds[pod] : 0; }
  quint64 GetChannelMaskLow() const { return settings_.channelMaskLow; }
  quint64 GetChannelMaskHigh() const { return settings_.channelMaskHigh; }
  int GetDeviceChannelWidth() const { return deviceChannelWidth_; }
  bool IsRunning() const { return running_; }
  bool IsDataComplete() const { return run_.dataComplete; }
  bool IsFwLoadFailed() const { return fwLoadFailed_; }
  bool IsStopRequested() const { return stopRequested_; }
  qint64 GetDataEnd(int device = 0) const;
  qint64 GetBytesRead(int device = 0) const;
  // How the conversion reads the current capture's bytes.
  XRNConvertWfmThread::Settings ConversionSettings() const;
  LaTrigRecord& TriggerRecord() { return settings_.trigger; }
  const LaTrigRecord& TriggerRecord() const { return settings_.trigger; }
  LaTrigRecordTable& TriggerRecordTable() { return *trigTable_; }
  const QByteArray& TriggerCommandImage() const { return cmdImage_; }
  quint32 TriggerCommandLength() const { return cmdImageLength_; }
  const QList<int>& UsedChannels() const { return usedChannels_; }
  const QByteArray& ClauseSettingData() const { return settings_.clauseData; }
  void SetClauseSettingData(const QByteArray& data) { settings_.clauseData = data; }
  // Compiles the stored state-machine trigger for the current rate into the
  // command image; a trigger that does not fit the rate leaves the image
  // that was there (false).
  bool RecompileClauseImage();
  void SetImportedTriggerJson(const QByteArray& text) {
    importedJson_ = text;
    importedApplied_ = false;
  }
  const QByteArray& ImportedTriggerJson() const { return importedJson_; }
  const quint8* GlitchFilter() const { return settings_.glitchFilter.data(); }
  void SetGlitchFilter(const quint8* enables16, quint64 width);
  GlitchFilterSetting GetGlitchFilterSetting() const;
  // Takes an accepted setting and tells the tool bar and the waveform area.
  void ApplyGlitchFilter(const GlitchFilterSetting& setting);
  const quint8* StateClockSettings() const { return settings_.stateClock.data(); }
  const quint8* DeskewSettings() const { return settings_.deskew.data(); }
  void SetDeskewSettings(const quint8* bytes136, bool enabled);
  bool IsSchmitt() const { return settings_.schmitt; }
  bool IsPodBRequested() const { return settings_.podBRequested; }
  void SetPodBRequested(bool on) { settings_.podBRequested = on; }
  double GetExtClockSpeed() const { return settings_.extClockSpeed; }
  int GetExtClockUnit() const { return settings_.extClockUnit; }
  bool IsTimeLimitEnabled() const { return settings_.timeLimitEnabled; }
  int GetTimeLimitMs() const { return settings_.timeLimitMs; }
  void SetTimeLimit(bool enabled, int ms) {
    settings_.timeLimitEnabled = enabled;
    settings_.timeLimitMs = ms;
  }
  const QString& GetLoggerTarget() const { return settings_.loggerFolder; }
  qint64 GetCaptureTime() const { return captureTime_; }
  int GetConfigValueA() const { return settings_.configA; }
  int GetConfigValueB() const { return settings_.configB; }
  void SetConfigValues(int a, int b) {
    settings_.configA = a;
    settings_.configB = b;
  }
  const QString& GetDsoInfoText() const { return dsoInfoText_; }
  void SetDsoInfoText(const QString& text) { dsoInfoText_ = text; }
  const quint8* SwFilterBlock() const { return settings_.swFilter.data(); }
  const quint8* SwFilterHighBlock() const { return settings_.swFilterHigh.data(); }
  void SetSwFilterBlocks(const quint8* low160, const quint8* high128);
  // The software glitch filter (XRN_LaCaptureSWFilter.cpp): one enable
  // byte per channel (256: two devices), the unit (0 samples, 1 ms, 2 us,
  // 3 ns) and the width in that unit, kept in the two page-file blocks.
  static constexpr int kSwFilterChannels = 256;
  void GetSWFilterSetting(quint8* enables256, int* unit, double* width) const;
  // An accepted dialog: the new setting runs the filter over the data.
  void ApplySWFilterSetting(const quint8* enables256, int unit, double width);
  // The filter is on: a channel enabled and a width.
  bool IsSWFilterActive() const;
  // Whether any of the 128 enable bytes (64 channel pairs) is set.
  static bool onCheckSWFilterSetting(const quint8* flags128);
  bool IsSWFilterRunning() const { return !swThread_.isNull(); }
  // Samples whose captured bytes the filter keeps in its raw blocks while
  // the store holds them filtered (0 when the store holds the capture as
  // taken): a page save writes the captured bytes from the blocks.
  qint64 SWFilteredSampleCount() const;
  // Width of a setting in ps at the selected rate.
  double SWFilterWidthPs(int unit, double width) const;
  ChannelActivityBuffer& ActivityBuffer() { return activity_; }
  bool IsLiveMode() const { return settings_.storageMode == 3; }
  bool IsLoggingMode() const { return settings_.storageMode == 2 || settings_.storageMode == 4; }
  bool IsStreamingMode() const {
    return settings_.storageMode == 0 || settings_.storageMode == 2 || settings_.storageMode == 4;
  }
  bool IsTimeStampMode() const { return (settings_.trigger.flags() & 2u) != 0; }
  // The oscilloscope segment table; count = the oscilloscope channel count.
  std::vector<DsoChannelWaveform>& GetSegmentRecords(int* count);

  // The stacked oscilloscope (XRN_LaCaptureDso.cpp). The legacy route uses
  // the program-wide first-generation driver (CurrentStackDso), the generic
  // route the controller's DsoStackSession; UseDsoStackV2 decides.
  // A new zeroed table of count records (none for 0 or less); the old one
  // is released first, with announce also to the page.
  std::vector<DsoChannelWaveform>* AllocSegmentRecords(int count, bool announce);
  void ReleaseSegmentRecords(bool announce);
  int SegmentRecordCapacity() const { return int(segments_.size()); }
  // Drops every oscilloscope object and all oscilloscope data.
  void ReleaseDso();
  // Arms the stacked oscilloscope before a capture; reads its waveforms
  // into the segment table after it.
  void PrepareDso();
  void ReadDsoWaveforms();
  const DsoStackSettings& GetDsoSettings() const { return dsoSettings_; }
  bool IsDsoStacked() const { return dsoStacked_; }
  int GetDsoChannelCount() const { return dsoChannelCount_; }
  int GetDsoPairCount() const { return dsoPairCount_; }
  qint64 GetDsoValue() const { return dsoValue_; }
  DsoStackSession& DsoSession() { return *dsoSession_; }
  // The program-wide legacy driver while this controller uses it (looked
  // up at each use: another page may replace it).
  StackDso* LegacyDso() const;
  // Waits of the remote-control oscilloscope commands (the instrument
  // takes that long to settle); tests shorten them.
  void SetDsoWaitScale(double scale) { dsoWaitScale_ = scale; }
  // How long a remote-control status poll may go on before it gives up.
  void SetDsoStatusPollLimitMs(int ms) { dsoStatusPollLimitMs_ = ms; }
  // The model name the remote connect of the maker's own oscilloscope
  // writes into the settings and the information text.
  static QString RemoteDsoModelName();
  // Waits before running a device after its trigger image (the analyzer
  // takes this long to digest it); tests set it to 0.
  void SetCommandSettleMs(int ms) { commandSettleMs_ = ms; }
  // Page closing: no conversion starts.
  void SetPageClosing(bool closing) { pageClosing_ = closing; }

  // Capture start (XRN_LaCaptureStart.cpp; the settings pushed, XRN_LaCaptureSend.cpp).
  void StartCaptureByStorageMode();
  void StartCapturePcRam();
  void StartCaptureDeviceMemory();
  bool StartCaptureLive();
  void StopLiveDevice();
  bool CancelLogging();
  bool PrepareLogging();
  void StartCaptureLogging();
  const QString& GetLoggerFilePath() const { return loggerFilePath_; }
  const QByteArray& GetLogUserParameters() const { return logUserParameters_; }
  bool StartSecondaryDevices();
  bool ApplyDeviceCaptureSettings(int device);
  bool LoadCaptureFirmware(uint32_t slot, bool highRate, bool oc);
  void AbortCaptureStart();
  void ReportFwLoadFailure();
  bool IsOcMode() const;
  bool IsRecord72Mode() const;
  void AdjustChannelModeToSampleRate();
  int EstimateWaveformMemory();
  bool IsHighRatePodB() const { return podBInForce_ && settings_.selectedRate >= 2000000000ull; }
  // POD B mapping in force and data taken at 2 GHz or more.
  bool IsPodBHighRate() const { return podBInForce_ && GetDataSampleRate() >= 2000000000ull; }
  bool IsFullMaskAllowed() const;

  // Read-back (XRN_LaCaptureRead.cpp).
  bool ReadCaptureData(uchar* dest, quint64* length) override;
  bool ReadCaptureDataOfDevice(quint32 device, uchar* dest, quint64* length);
  bool ReadDeviceCaptureData(int device, uchar* dest, quint64* count) override;
  quint32 DeviceTriggerIndex(int device) override;
  void ReportCaptureDone() override;
  bool ReadFwTrigInfo(uchar* block, int device);
  bool ReadLogData(uchar* dest, quint64* length);
  // The live stream (the live engine's reader task calls ReadLiveBlock).
  quint32 GetLiveBlockSize() const override;
  bool ReadLiveBlock(uchar* buffer) override;
  qint64 GetLiveBlockBytes() const override { return liveBlockBytes_; }
  LiveCaptureSource::Settings LiveSettings() const override;
  // Record length code of live time-stamp records: -1 (the 24-bit delta
  // word) outside time-stamp mode and for every record length in use.
  // The time-stamp field width code of the capture's records (30 or 14 for
  // the half-memory widths of the two model groups); -1 outside time-stamp
  // mode or when the records carry the plain layout.
  int GetTimeStampWidth() const;
  // Why a live capture with the current settings cannot start (empty when it can).
  QString LiveStartRefusal() const;
  void SetLiveThrottleLevel(int level) { liveThrottle_ = level; }
  int GetLiveThrottleLevel() const { return liveThrottle_; }
  // Ends the device side of a live capture: the device stops, the poll too.
  void StopLiveThread();
  // Converts a logger file (.LOG) into store in the calling thread; true
  // when the conversion succeeded.
  bool ImportLoggerFile(const QString& path, WfmDataStore* store, bool flag, qint64 captureTime);

  // Channel activity (XRN_LaCaptureActivity.cpp).
  void ComputeChannelActivity() override;
  void UpdatePodConnectMask();

  // Polling and stop (XRN_LaCapturePoll.cpp).
  void BeginCapture();
  void StopCapture();
  void AbortCapture(bool closing);
  void StartConversion();
  bool IsDsoCaptureDone();

  // Settings (XRN_LaCaptureSettings.cpp).
  void SetTimeStampMode(bool on);
  bool SetStorageMode(int mode);
  // The storage mode chosen in the page's configuration dialog (any mode;
  // device memory with more than one device).
  void ApplyStorageMode(int mode);
  void SetPodBMappingAndConfigure(bool on);
  void SetLoggerTarget(const QString& folder) { settings_.loggerFolder = folder; }
  // The memory depth chosen in the page's configuration dialog, in bytes
  // (whole MiB; 0 = the 250 MiB default), applied as onMemoryChanged does.
  void ApplyMemoryDepth(qint64 bytes);
  void EmitCaptureInfo();
  void EmitDataWidth();
  void SendThresholdsIfChanged();

  // Trigger dispatch and support (XRN_LaCaptureTrigger.cpp).
  void ApplyTriggerSetting(bool fNoThreshold);
  // on_TriggerSetting; with ask the page asks its person (questions and
  // the level-trigger dialog), without it the kind is applied silently.
  void TriggerSettingFrom(int kind, bool ask);
  void RebuildTriggerBlock();
  void ResendTriggerBlock();
  void ResetLevelTrigImage();
  void ResetLevelTrigImageManual();
  static void ResetLevelTrigImageBytes(uint8_t* image, bool manual);
  static LaTrigRecord* BuildProtocolTriggerRecord(LaTrigRecord* record, quint32 protocolId,
                                                  quint64 sampleRate);
  void UpdateTriggerImageForRate();
  // True when no imported trigger JSON is in the way; with ask the page's
  // person may discard it (true) or keep it (false).
  bool ConfirmDiscardImportedTrigger(bool ask);
  // The timer and counter sweep of a repeated capture (protocol kinds):
  // flag = the repeated capture starts; false ends it.
  bool AdjustTriggerTimer(bool flag);
  // Applies the I3C trigger again with the imported trigger JSON; false
  // (nothing sent) when the kind is not I3C or the stored text does not
  // import.
  bool RefreshI3CTrigger();
  // A remote apply of an imported trigger JSON asks no one to discard it.
  void SetRemoteTriggerApply(bool on) { importedApplied_ = on; }
  // Trigger kinds whose page is a protocol (clause) trigger page.
  static bool IsProtocolClauseKind(int kind);
  // The clause kinds and I2S: their trigger page builds the image.
  static bool IsProtocolPageKind(int kind);
  static int TriggerModeId(int kind);

  // Whole setups in one step (XRN_LaCaptureQuickEnv.cpp). QuickEnvSelect
  // applies a quick environment: row and tip of the environment table, the
  // trigger kind, the rate (0: the highest for the channel count), the
  // capture channels, POD-B mapping, one threshold for every POD and
  // time-stamp mode. ApplyStrapSetting validates a strap setting whole and
  // applies it only when every item passed; code names the first refused
  // item (StrapSettingItem::Type, 11 for the trigger position).
  bool QuickEnvSelect(int row, int tip, int triggerKind, quint64 sampleRate, int channelCount,
                      const int* channels, bool podB, int thresholdMv, bool timeStamp);
  bool ApplyStrapSetting(const QList<StrapSettingItem>& items, qint32* code);
  // The highest sample rate at which a channel count fits the device's
  // record word.
  qint64 MaxSampleRateForChannels(int channelCount, bool timeStamp) const;
  qint64 MaxSampleRate(int channelCount) const {
    return MaxSampleRateForChannels(channelCount, IsTimeStampMode());
  }
  // The page's message for a strap-setting code.
  static QString StrapSettingErrorText(int code);
  // The quick-environment defaults of the level image: bit 63 of the
  // control word, the all-ones words, level words 1 and, with edge, the
  // first rising-edge bit.
  static void QuickLevelImageDefaults(uint8_t* image, bool edge);

  // Settings block of the page file and defaults (XRN_LaCapturePageFile.cpp).
  void SaveSettings(zQDataStream& out, int* progress, bool settingsOnly);
  bool LoadSettings(zQDataStream& in, int* progress);
  int SaveDsoSegments(zQDataStream& out, int* progress);
  bool LoadDsoSegments(zQDataStream& in, int* progress);
  static void WriteConvertedSettings(zQDataStream& out, int firmwareModeId, quint16 threshold,
                                     bool podBDecoder, const LaTrigRecord& record);
  static void WriteLegacySettings(zQDataStream& out, quint64 sampleRate,
                                  const std::vector<DsoChannelWaveform>& segments, int count);
  void GetCaptureSettingsSnapshot(CaptureSettingsSnapshot* snapshot) const;

 signals:
  void SetRunning();
  void ClearRunning();
  void sig_FwLoadFailed();
  void UpdateCaptureProgress(double dbProgress, int iFlag);
  void UpdateTrigCursorPos(qulonglong i64TrigPos, bool fTrigValid);
  void sig_UpdateDsoInfo(QString strSN, int iChNum);
  void sig_DsoWfmRelease();
  void sig_UpdateDsoInfoVISA(QString strSN, int iChNum);
  void sig_UpdateCaptureInfo(LPTRIG lpTrig, uint iUniqueID, qint32* ui32Threshold, int i32ClkMode,
                             int i32LaWorkMode, int i32ChWidth, bool fSchmitt, bool fThresByTip);
  void sig_UpdateExtClkSpd(double dbExtClkSpd, int iUnit);
  void sig_UpdateMemory(QString strMemory, QString strCh, QString strIcon);
  void sig_UpdatePodBMapping(bool fPodBMapping, bool fLoadFile);
  void sig_UpdateGlitchFilter(QString strFilter, bool fDisable);
  void sig_UpdateGlitchFilterData(quint8* i8FilterData, int iSize, int iValue);
  void sig_UpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin);
  void sig_DataChange();
  void sig_UpdateDataWidth(qulonglong i64FwChMaskL, qulonglong i64FwChMaskH);
  void sig_UpdatePodConnectMask(qulonglong i64ChMaskL, qulonglong i64ChMaskH);
  void sig_UpdateCaptureTime(qulonglong i64CaptureTime);
  void sig_ResetDevice();
  void sig_ExitStop();
  void sig_UpdateWFTConvertProgress(double dbProgress, int iFlag);
  void sig_SWFilterDisplayUpdate(QString);

 public slots:
  void CheckDsoReady();
  void checkDataReady();
  void checkDataReady_DDR();
  void checkDataReady_RAM();
  void checkDataReady_HDD();
  void checkDataReady_SSD() {}
  void checkDataReady_LiveMode();
  void setVMIndex(int* pVMIdx, int iDevCnt);
  void onMemoryChanged();
  void onUpdateSchmitt(bool fEnable, bool fThresByTip);
  void setThreshold(int iThreshold_mv);
  void setThreshold(int iThreshold_mv, int iPOD);
  void SetXRN_AllLAThres();
  void setLaMode(int iUniqueID, bool fNoThreshold);
  void setLaMode(int iUniqueID) { setLaMode(iUniqueID, false); }
  void setChannelMode(int iChannel);
  void SetChWidthAllDev(int iChNum);
  void setSampleRate(qlonglong i64SampleRate);
  void setChannelMask(qulonglong i64ChMask);
  void setChannelMask_128(qulonglong i64ChMaskL, qulonglong i64ChMaskH);
  void onExtClkSpeedChanged(double dbExtClkSpeed, int iUnit);
  void setClockMode(int i32ClockMode);
  void on_TriggerSetting(int iTrigTypeSel);
  void on_AdjTriggerChannel(bool fPodBSet, bool fOldPodBSet);
  void on_UpdateTrigPos(qulonglong i64TrigPos, bool fTrigValid);
  void on_ThreadFinish();
  void on_setRepeatCapture(bool fRepeatCapture) { repeatCapture_ = fRepeatCapture; }
  void onLaLogStop();
  void onLaLogCancel();
  void onLaSSDLogStop();
  void onLaSSDLogCancel() {}
  void onSWFilterUpdate(const quint8* enables256, int unit, double width);
  void on_UpdateSWFilter();
  QString onCalSWGlitchFilterDisplay() const;
  void onSWFilterInitProcessing();
  void onSWFilterLoadProcessing(double progress);
  void onSWFilterSaveProcessing(double progress);
  void onSWFilterReplaceProcessing(double progress);
  void onSWFilterUpdateSize(int size);
  void onSWFilterFinishProcessing();
  void on_ConnectDSO();
  bool TestConnection_VISA2();
  int on_ConnectDSO_VISA();
  int on_DisConnectDSO_VISA();
  int on_ExportDSO_VISA(QStringList iaPara);

 private:
  void CommonStartReset(bool clearReadCounters);
  void CompletionStep(int code, double progress);
  void ComputeDataEnd(int device, const uchar* block);
  void ShowDeviceFailed(int device);
  void WaitForDevice() const;
  // Channel masks of one device with the shaping of the high-rate and
  // narrow layouts (capture start steps 3 to 5).
  void DeviceMasks(quint64* low, quint64* high) const;
  void ChannelModeMasks(quint64* low, quint64* high) const;
  // The settings push of one device (XRN_LaCaptureSend.cpp): the same
  // sequence for a device-memory capture (each device of a stack) and a
  // live one, apart from a few steps; false when the firmware load failed.
  enum class SendFamily { DeviceMemory, Live };
  bool SendCaptureSettings(int device, SendFamily family);
  // The settings push of PC-RAM and logger captures, up to the trigger
  // image and the wait after it.
  void PushStreamingSettings(int32_t slot, quint64 low, quint64 high);
  quint64 TriggerDelaySamples() const;
  void SendTrigOutBehavior(uint32_t slot);
  void SetTriggerImage(const uint8_t* bytes, int length);
  void DeleteTriggerImage() { cmdImage_.clear(); }
  void SendImageToPrimary();
  // The level image of a kind before it is sent, without a dialog.
  void RefreshLevelImage(int kind);
  // Re-encodes the record's block of the timeout and width kinds for the
  // record's sample rate (ticks and sample counts follow the rate).
  void RescaleLevelImage(int kind);
  // The setup/hold command built from the record, as the image.
  void BuildSetupHoldImage();
  void SendSimpleTriggerImage(int32_t slot);
  // What the page's level-trigger dialog edits, and taking its result.
  LevelTriggerEdit MakeLevelEdit(int kind);
  void TakeLevelEdit(const LevelTriggerEdit& edit);
  void ApplyPodBForRate(bool oldInForce);
  // The protocol kinds' part of the trigger dispatch
  // (XRN_LaCaptureProtocolTrigger.cpp).
  void ProtocolTriggerSetting(int kind, bool ask, bool changed, int oldKind, quint64 position);
  bool RebuildProtocolImage(int kind, ProtocolTriggerEdit* edit);
  // The state-machine kind's part (XRN_LaCaptureClauseTrigger.cpp).
  void ClauseTriggerSetting(bool ask, bool changed, int oldKind, quint64 position);
  void SendProtocolImage(const ProtocolTriggerEdit& edit, bool mappingPin);
  int UnitBytes() const { return IsRecord72Mode() ? 72 : 64; }
  bool HasPrimary() const { return slots_[0] != kNoSlot; }
  bool TimeLimitDue() const;
  static qint64 NowMs();

  LaCapturePage* page_;
  WfmDataStore* store_;
  LaCaptureSettings settings_;
  LaCaptureRun run_;
  ChannelActivityBuffer activity_;

  std::array<uint32_t, kMaxDevices> slots_;
  int modelCode_ = 0;
  int deviceCount_ = 1;

  std::unique_ptr<uchar[]> rawBuffer_;
  qint64 rawBufferSize_ = 0;
  std::vector<uchar> conversionBuffer_;
  qint64 effectiveSize_ = 32768000;
  quint64 readThreadLength_ = 0;
  quint64 bytesTransferred_ = 0;
  QTimer dataTimer_;
  QTimer dsoTimer_;

  // Read by the live reader task as well.
  std::atomic<bool> running_{false};
  bool stopRequested_ = false;
  bool loggerNotResponding_ = false;
  bool stopAfterCompletion_ = false;
  bool skipDsoData_ = false;
  bool fwLoadFailed_ = false;
  bool pageClosing_ = false;
  bool conversionRunning_ = false;

  quint64 dataRate_ = 0;
  int deviceChannelWidth_ = 0;
  int requestedChannelMode_ = -1;
  bool configFlag_ = false;
  bool podBInForce_ = false;
  int levelPageValue_ = 0;
  // Written by the live poll, read by the live reader task.
  std::atomic<int> liveThrottle_{1};
  QString loggerFilePath_;
  QByteArray logUserParameters_;
  qint32 logUserFlag_ = 0;

  QByteArray importedJson_;
  bool importedApplied_ = false;
  QByteArray cmdImage_;
  quint32 cmdImageLength_ = 0;
  QList<int> usedChannels_;
  std::unique_ptr<LaTrigRecordTable> trigTable_;
  std::array<quint64, 3> readThreadStatus_{};
  bool repeatCapture_ = false;
  QElapsedTimer stopwatch_;
  bool skipLeadingZero_ = false;
  std::array<bool, kMaxDevices> skipLeadingZeroOf_{};

  // Oscilloscope stacking.
  void ConnectDsoLegacy(const DsoStackDialogRun& run);
  bool ConnectDsoGeneric(const DsoStackDialogRun& run);
  void ClearDsoConnection();
  void DsoWait(int ms) const;
  // Sends "*STB?" and reads replies until stop says so, a read fails or
  // the time limit is spent; logs the give-up.
  template <typename Stop>
  void PollDsoStatus(Stop stop, int pauseMs);
  DsoStackSettings dsoSettings_;
  std::unique_ptr<DsoStackSession> dsoSession_;
  bool legacyDsoHeld_ = false;
  bool dsoArmedOnce_ = false;
  quint16 dsoState_ = 0;
  double dsoWaitScale_ = 1.0;
  int dsoStatusPollLimitMs_ = 10000;
  bool dsoStacked_ = false;
  qint32 dsoPairCount_ = 0;
  qint32 storageProbeFlag_ = 1;
  qint64 dsoValue_ = 0;
  std::vector<DsoChannelWaveform> segments_;
  int dsoChannelCount_ = 0;
  QString dsoInfoText_;

  qint64 captureTime_ = 0;
  int commandSettleMs_ = 300;
  qint64 liveBlockBytes_ = 0;
  bool conversionFailed_ = false;
  bool importingLog_ = false;
  QPointer<XRNConvertWfmThread> conversion_;

  // Software glitch filter state.
  QPointer<QThread> swThread_;
  bool swNewCapturePending_ = false;
  bool swSettingsChanged_ = false;
  bool swHighRateOfRun_ = false;
  bool swFailed_ = false;
  int swLastSize_ = 0;
  // The store (count, first and last time stamp) whose raw blocks are on
  // disk: other data (a loaded file, a capture of another page's making)
  // has its raw blocks written by its first run.
  std::array<quint64, 3> swRawOf_{};
};
