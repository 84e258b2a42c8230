#pragma once

#include "ethernet/media/AvtpAudioPcm.h"
#include "ethernet/media/AvtpMediaStream.h"

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QDialog>
#include <QImage>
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

// Milliseconds on a steady clock; the sync playback measures elapsed time
// with it.
using MediaClock = std::function<int64_t()>;

// Fills the packet vector with the page's Ethernet frames, telling
// (done, total) rows as it goes.
using MediaPacketSource =
    std::function<void(QVector<EthernetMediaPacket>& packets, const std::function<void(int, int)>& progress)>;

// The modal window in which the user finds the AVTP audio and video streams
// of a capture, listens to the audio and exports streams as files. The
// streams of the last analysis are kept in a cache file and listed again
// when the window opens. Audio plays through a temporary WAV file per
// stream, deleted when the window closes. The Video tab previews the
// frames of a video stream; the A/V Sync tab puts one audio and one video
// stream on a common timeline, plays them together and exports them as AVI.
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

  // The common timeline of the A/V Sync tab, in milliseconds from the
  // earlier stream's start.
  struct SyncTimeline {
    int64_t audio_start = 0;
    int64_t video_start = 0;
    int64_t audio_duration = 0;
    int64_t total = 0;
    int64_t video_end = 0;
    int64_t frame_interval = 0;
    QVector<int64_t> frame_times;
  };

  int SyncAudioIndex() const;
  int SyncVideoIndex() const;
  const SyncTimeline& sync_timeline() const { return sync_; }
  const QString& sync_warning() const { return sync_warning_; }
  int64_t SyncNow() const;
  bool sync_playing() const { return sync_playing_; }
  int64_t sync_audio_start() const { return sync_audio_start_; }
  MediaAudioSink* sync_audio_sink() const { return sync_audio_output_; }
  int last_sync_frame() const { return last_sync_frame_; }
  QTimer* video_play_timer() const { return video_play_timer_; }
  QTimer* sync_tick_timer() const { return sync_tick_timer_; }
  bool WriteAviFile(const QString& path, QString& error) const;
  // Replaces the steady clock of the sync playback (tests move their own).
  void SetClock(MediaClock clock);

 private slots:
  void OnAnalyzeClicked();
  void OnExportClicked();
  void OnAudioSelectionChanged();
  void OnVideoSelectionChanged();
  void OnFrameSliderChanged(int value);
  void OnVideoPlayToggled();
  void OnVideoPlayTimerTick();
  void OnRawSizeChanged();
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
  void OnVideoAutoToggled(bool checked);
  void OnSyncSelectionChanged();
  void OnSyncPlayToggled();
  void OnSyncBeginToggled();
  void OnSyncEndToggled();
  void OnSyncTick();
  void OnSyncSeekSliderPressed();
  void OnSyncSeekSliderReleased();
  void OnSyncSeekSliderMoved(int value);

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

  const AvtpMediaStream* SelectedVideoStream() const;
  void ShowVideoFrame(int index);
  void UpdateVideoSizeFields(const AvtpMediaStream* stream);
  QImage RawFrameImage(const AvtpMediaStream& stream, const QByteArray& bytes) const;
  void ExportSync();

  void FillSyncCombos();
  void AnalyzeSync();
  void RefreshSyncPreview();
  void ShowSyncFrame(int64_t ms);
  void StartSyncPlayback(int64_t ms);
  void StopSyncPlayback();
  void StartSyncAudio(int64_t ms);
  void DeleteSyncAudioOutput();
  void UpdateSyncPosition(int64_t ms);
  int64_t ClockNow() const;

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

  QTimer* video_play_timer_ = nullptr;

  QTimer* sync_tick_timer_ = nullptr;
  MediaAudioSink* sync_audio_output_ = nullptr;
  QBuffer* sync_audio_buffer_ = nullptr;
  QByteArray sync_pcm_;
  bool sync_pcm_prepared_ = false;
  QAudioFormat sync_format_;
  int32_t sync_rate_ = 0;
  int32_t sync_channels_ = 0;
  int32_t sync_bits_ = 0;
  MediaClock clock_;
  int64_t sync_clock_start_ = 0;
  int64_t sync_clock_base_ = 0;
  bool sync_playing_ = false;
  bool sync_slider_held_ = false;
  int64_t sync_position_ = 0;
  // -1: not started; -2: tried and failed, not retried until a restart.
  int64_t sync_audio_start_ = -1;
  SyncTimeline sync_;
  QString sync_warning_;
  // A frame index, -2 for black, -1 for none.
  int last_sync_frame_ = -1;
};
