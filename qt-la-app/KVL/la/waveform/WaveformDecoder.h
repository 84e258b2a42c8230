#pragma once

#include "la/waveform/CHINFO.h"
#include "la/waveform/DecoderBindingBlock.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/DecodeDataSetting.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class LiveDecoder;
class LiveWaveBuffer;
class QAbstractTableModel;
class QPainter;
class WfmDataStore;

// What the waveform area needs of the decoder bound to one protocol row.
// The decoder plug-in host provides the real handler behind this interface;
// the area only binds, starts, polls and reads results through it. All
// times are picoseconds; colours are packed 0x00BBGGRR.
class WaveformDecoder : public QObject {
  Q_OBJECT

 public:
  struct Display {
    QString text;
    quint32 fill = 0;
    quint32 textColour = 0;
    bool invalid = false;
  };

  using QObject::QObject;
  ~WaveformDecoder() override = default;

  // Set-up before a decode.
  virtual void SetModelCode(int modelCode) = 0;
  virtual void SetChannelMapping(bool mapped, bool force) = 0;
  virtual void SetChannelInfo(LPCHINFO rows, int rowCount, int row) = 0;
  virtual void SetDeviceChannelCount(int count) = 0;
  virtual void SetWaveData(WfmDataStore* store, LiveWaveBuffer* live, bool mapped, qint64 sampleRateHz,
                           quint64 triggerTime, qint64 captureStartMs) = 0;
  virtual void SetTimeMarks(LPCURSOR_INFO cursors) = 0;
  virtual bool LoadPlugin(const QString& libraryPath) = 0;
  virtual void SetChannelList(const int* channels, int count) = 0;
  virtual void ApplyPreset(const DecodeDataSetting* preset, bool fromPage) = 0;
  // Takes only the channel assignment of another handler's configuration.
  virtual void CopyChannelSettings(const WaveformDecoder* other) = 0;
  // The channel assignment stored with the row in page files. A handler
  // without one stores an empty block and ignores a loaded one.
  virtual void GetChannelSettings(DecoderBindingBlock* block) const { *block = DecoderBindingBlock(); }
  virtual void SetChannelSettings(const DecoderBindingBlock& block) { Q_UNUSED(block); }
  // The plug-in's whole configuration record as saved label sets keep it
  // (empty when the handler has none), and taking only the channel
  // assignment back from such a record.
  virtual QByteArray PluginConfig() const { return QByteArray(); }
  virtual void CopyChannelSettingsFromConfig(const QByteArray& config) { Q_UNUSED(config); }

  // Running. StartAnalysis answers false when no plug-in is loaded.
  // The decoder's own settings dialog; true when they were accepted.
  virtual bool OpenConfigDialog() { return false; }
  virtual bool StartAnalysis() = 0;
  virtual void ReleaseResults() = 0;
  virtual void Abort() = 0;
  // When a decode runs: emits sig_DecodeProgress and answers true.
  virtual bool PollProgress() = 0;
  virtual void Finish(QObject* handler, int itemCount) = 0;
  virtual QAbstractTableModel* ReportModel() = 0;

  // State read by the decode row.
  virtual bool IsLiveResult() const = 0;
  virtual bool IsSelfDrawing() const = 0;
  virtual bool IsBusy() const = 0;
  virtual bool SupportsLive() const = 0;
  virtual bool IsDecodeFinished() const = 0;
  virtual bool HasResults() const = 0;

  // Stored results: one format byte per position (low 5 bits: positions the
  // result occupies, 0 ends the list; 0x20: idle result).
  virtual bool VisibleRange(quint64 start, quint64 end, uint* first, uint* last) = 0;
  virtual const uchar* ResultFormatBytes(uint* count) = 0;
  virtual quint64 ResultTime(uint position) = 0;
  virtual Display ResultDisplay(uint position) = 0;
  virtual QString ResultShortText(uint position) = 0;
  // Text of the first result covering t; empty when none (or flagged out of
  // the pointer readout).
  virtual QString ResultTextAt(quint64 t) = 0;

  // The decoder as a live run drives it; null when it does not decode live.
  virtual LiveDecoder* LiveDecoderBinding() { return nullptr; }

  // Live items.
  virtual uint LiveItemCount() = 0;
  virtual uint FirstLiveItemAt(quint64 time) = 0;
  virtual quint64 LiveItemTime(uint index) = 0;
  virtual bool IsLiveItemIdle(uint index) = 0;
  virtual Display LiveItemDisplay(uint index) = 0;

  // Rows a plug-in draws itself.
  virtual void DrawRow(QPainter* base, QPainter* overlay, LPCHINFO label, int x, int y, int w, int h,
                       quint64 start, quint64 end) = 0;

  // Channels of the decoder.
  virtual const int* GetChannelMap(int* count) = 0;
  virtual QString GetChannelName(int index) = 0;
  virtual bool IsExpandable() = 0;
  // Bit time of the configured rate (10^12 / rate x bit count), 0 when none.
  virtual double BitTimePs() = 0;

 signals:
  // progress 0..1000; flag 6 finished, 5 and 14 running.
  void sig_DecodeProgress(int progress, int flag);
  void sig_resultReady(QObject* handler, int itemCount);
  void sig_Exception(QString text);
};
