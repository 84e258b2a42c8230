#pragma once

#include "decode/DecodeLabel.h"
#include "decode/LaDecodeHandler.h"
#include "decode/LaDecodeReport.h"
#include "la/decoding/LaLiveDecoderBinding.h"
#include "la/decoding/WfmCaptureSource.h"
#include "la/waveform/WaveformDecoder.h"

#include <functional>
#include <memory>
#include <vector>

// The real decoder of a waveform area's protocol row: the decoder host's
// LaDecodeHandler behind the area's WaveformDecoder interface. It turns the
// area's label rows, cursors and sample store into what the host reads,
// forwards the host's signals as its own (so the area sees this object as
// the sender), and answers the row's drawing queries from the last decode's
// results, converting a group of items to text with the plug-in's DataConv
// only when it is drawn.
class LaWaveformDecoder : public WaveformDecoder {
  Q_OBJECT

 public:
  explicit LaWaveformDecoder(QObject* parent = nullptr);
  ~LaWaveformDecoder() override;

  // The host's handler: settings, the report text, the settings dialog.
  LaDecodeHandler& Handler() { return handler_; }
  const LaDecodeHandler& Handler() const { return handler_; }

  void SetModelCode(int modelCode) override;
  void SetChannelMapping(bool mapped, bool force) override;
  void SetChannelInfo(LPCHINFO rows, int rowCount, int row) override;
  void SetDeviceChannelCount(int count) override;
  void SetWaveData(WfmDataStore* store, LiveWaveBuffer* live, bool mapped, qint64 sampleRateHz,
                   quint64 triggerTime, qint64 captureStartMs) override;
  void SetTimeMarks(LPCURSOR_INFO cursors) override;
  bool LoadPlugin(const QString& libraryPath) override;
  void SetChannelList(const int* channels, int count) override;
  bool OpenConfigDialog() override;
  void ApplyPreset(const DecodeDataSetting* preset, bool fromPage) override;
  void CopyChannelSettings(const WaveformDecoder* other) override;
  void GetChannelSettings(DecoderBindingBlock* block) const override;
  void SetChannelSettings(const DecoderBindingBlock& block) override;
  QByteArray PluginConfig() const override;
  void CopyChannelSettingsFromConfig(const QByteArray& config) override;

  bool StartAnalysis() override;
  void ReleaseResults() override;
  void Abort() override;
  bool PollProgress() override;
  void Finish(QObject* handler, int itemCount) override;
  // The last decode's report; empty while a decode runs.
  QAbstractTableModel* ReportModel() override { return &report_; }

  bool IsLiveResult() const override { return false; }
  // A plug-in that exports "DrawItQ" and asked for its row (flag bit 15).
  bool IsSelfDrawing() const override { return handler_.DrawsItself() && handler_.RowDrawingFlag(); }
  bool IsBusy() const override { return handler_.IsBusy(); }
  bool SupportsLive() const override;
  LiveDecoder* LiveDecoderBinding() override;
  bool IsDecodeFinished() const override { return handler_.ResultsReady(); }
  bool HasResults() const override;

  bool VisibleRange(quint64 start, quint64 end, uint* first, uint* last) override;
  const uchar* ResultFormatBytes(uint* count) override;
  quint64 ResultTime(uint position) override;
  Display ResultDisplay(uint position) override;
  QString ResultShortText(uint position) override;
  QString ResultTextAt(quint64 t) override;

  uint LiveItemCount() override { return 0; }
  uint FirstLiveItemAt(quint64) override { return 0; }
  quint64 LiveItemTime(uint) override { return 0; }
  bool IsLiveItemIdle(uint) override { return true; }
  Display LiveItemDisplay(uint) override { return Display(); }

  void DrawRow(QPainter* base, QPainter* overlay, LPCHINFO label, int x, int y, int w, int h, quint64 start,
               quint64 end) override;

  const int* GetChannelMap(int* count) override;
  QString GetChannelName(int index) override;
  bool IsExpandable() override { return handler_.IsExpandable(); }
  double BitTimePs() override;

 private:
  // The area prepares a row's decoder before every request, also while its
  // decode runs and reads the plug-in's record and messages: set-up then
  // waits and reaches the handler when that decode ends, before a request
  // kept for then starts.
  void Apply(std::function<void()> step);
  void ApplyDeferred();
  qint64 ItemCount() const;

  // Declared before the handler, which reads them: the handler (and with
  // it any decode) ends first.
  std::unique_ptr<WfmCaptureSource> source_;
  std::vector<DecodeLabel> labels_;
  DecodeTimeMarks marks_;
  std::vector<std::function<void()>> deferred_;
  LaDecodeReport report_;
  LaDecodeHandler handler_;
  // Ends (and stops watching the run) before the handler it drives.
  std::unique_ptr<LaLiveDecoderBinding> liveBinding_;
};
