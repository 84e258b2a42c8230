#pragma once

#include "ethernet/media/AvtpAudioPcm.h"
#include "ethernet/media/AvtpMediaStream.h"

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QDialog>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class EthernetMediaExportForm;
class MediaAudioDevice;
class MediaAudioSink;
class QBuffer;
class QTimer;

// Fills the packet vector with the page's Ethernet frames, telling
// (done, total) rows as it goes.
using MediaPacketSource =
    std::function<void(QVector<EthernetMediaPacket>& packets, const std::function<void(int, int)>& progress)>;

// The modal window in which the user finds the AVTP audio and video streams
// of a capture, listens to the audio and exports streams as files. The
// streams of the last analysis are kept in a cache file and listed again
// when the window opens. Audio plays through a temporary WAV file per
// stream, deleted when the window closes.
class EthernetMediaExportDlg : public QDialog {
  Q_OBJECT

 public:
  // `audio_device` (not owned) stands for the default output device; null
  // means the system's.
  EthernetMediaExportDlg(MediaPacketSource source, const QString& working_directory,
                         QWidget* parent = nullptr, MediaAudioDevice* audio_device = nullptr);
  ~EthernetMediaExportDlg() override;

  EthernetMediaExportForm* form() const { return ui_; }
  const QVector<AvtpMediaStream>& streams() const { return streams_; }
  int SelectedStreamIndex() const;

  AvtpAudioFormat ResolveAudioFormat(const AvtpMediaStream& stream) const;
  QByteArray StreamPcm(const AvtpMediaStream& stream, AvtpAudioFormat* format = nullptr) const;
  QVector<QVector<int16_t>> SplitChannels(const AvtpMediaStream& stream) const;
  bool WriteWavFile(const AvtpMediaStream& stream, const QString& path) const;
  QString TempWavPath(uint64_t stream_id) const;

  // What the current output plays (for the position display and tests).
  MediaAudioSink* audio_sink() const { return audio_output_; }
  const QByteArray& playback_pcm() const { return playback_pcm_; }
  const QAudioFormat& playback_format() const { return playback_format_; }
  int64_t audio_position() const { return audio_position_; }
  const QString& temp_wav_path() const { return temp_wav_path_; }

 private slots:
  void OnAnalyzeClicked();
  void OnExportClicked();
  void OnAudioSelectionChanged();
  void OnVideoSelectionChanged();
  void OnAudioStateChanged(QAudio::State state);
  void OnAudioParamsChanged();
  void OnAudioPlayToggled();
  void OnAudioBeginToggled();
  void OnAudioEndToggled();
  void OnAudioPositionTimerTick();
  void OnAudioSeekSliderPressed();
  void OnAudioSeekSliderReleased();
  void OnAudioSeekSliderMoved(int value);
  void OnWaveformSeekRequested(qint64 ms);
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFit();
  void OnTabChanged(int index);
  void OnAudioAutoToggled(bool checked);
  void OnChannelSelectionChanged();

 private:
  void FillStreamLists();
  const AvtpMediaStream* SelectedAudioStream() const;
  bool WriteTempWav(const AvtpMediaStream& stream);
  void StartAudioPlayback(int64_t ms);
  void SeekAudio(int64_t ms);
  void StopAllPlayback();
  void DeleteAudioOutput();
  void RestartKeepingPause(int64_t ms);
  void UpdateAudioPosition(int64_t position, int64_t duration);
  void SetAudioTransportEnabled(bool enabled);
  void FillChannelCombo(int count);
  void ShowStreamAudioParams(const AvtpMediaStream& stream);
  void ShowNoAudioParams();
  void RestoreAudioParams();
  void ReloadAudioStream(bool new_selection);
  void ShowPlaybackFailed();

  EthernetMediaExportForm* ui_ = nullptr;
  MediaPacketSource source_;
  QString working_directory_;
  QVector<AvtpMediaStream> streams_;
  QVector<int> audio_indices_;
  QVector<int> video_indices_;
  QTimer* audio_position_timer_ = nullptr;
  bool audio_seek_held_ = false;
  MediaAudioSink* audio_output_ = nullptr;
  QBuffer* audio_buffer_ = nullptr;
  QByteArray playback_pcm_;
  QAudioFormat playback_format_;
  int64_t playback_start_ = 0;
  int64_t audio_position_ = 0;
  QString temp_wav_path_;
  QSet<QString> temp_files_;
  QString playback_error_;
  std::unique_ptr<MediaAudioDevice> own_audio_device_;
  MediaAudioDevice* audio_device_ = nullptr;
};
