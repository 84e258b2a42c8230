// The A/V Sync tab of the media export: one audio and one video stream on a
// common timeline from their capture time stamps, the report of where they
// start and end, playback of both together and the synchronized AVI export.
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/window/media/AudioTimeTexts.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"
#include "ethernet/window/media/MediaAudioDevice.h"
#include "ethernet/window/media/MediaAudioSink.h"
#include "ethernet/window/media/PrepareAudioOutputFormat.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kSyncTab = 2;
constexpr uint8_t kH264 = 1;
constexpr int64_t kPicosecondsPerMs = 1000000000;
// Frames captured with one shared time stamp are spread at about 30 fps.
constexpr int64_t kAssumedFrameSpacingMs = 33;

QIcon Icon(const char* path) { return QIcon(QString::fromLatin1(path)); }

int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, 0, INT_MAX)); }

}  // namespace

void EthernetMediaExportDlg::SetClock(MediaClock clock) {
  if (!clock) {
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    clock = [steady] { return int64_t(steady->elapsed()); };
  }
  clock_ = std::move(clock);
}

int64_t EthernetMediaExportDlg::ClockNow() const { return clock_(); }

int EthernetMediaExportDlg::SyncAudioIndex() const {
  const int i = ui_->m_pSyncAudioCombo->currentData().toInt();
  return i >= 0 && i < streams_.size() && streams_[i].audio ? i : -1;
}

int EthernetMediaExportDlg::SyncVideoIndex() const {
  const int i = ui_->m_pSyncVideoCombo->currentData().toInt();
  return i >= 0 && i < streams_.size() && !streams_[i].audio ? i : -1;
}

void EthernetMediaExportDlg::FillSyncCombos() {
  {
    const QSignalBlocker block_audio(ui_->m_pSyncAudioCombo);
    const QSignalBlocker block_video(ui_->m_pSyncVideoCombo);
    const std::pair<QComboBox*, std::pair<const QVector<int>*, QListWidget*>> combos[] = {
        {ui_->m_pSyncAudioCombo, {&audio_indices_, ui_->m_pAudioListWidget}},
        {ui_->m_pSyncVideoCombo, {&video_indices_, ui_->m_pVideoListWidget}}};
    for (const auto& [combo, source] : combos) {
      const auto& [indices, list] = source;
      combo->clear();
      combo->addItem(tr("(none)"), -1);
      for (int row = 0; row < indices->size(); ++row)
        combo->addItem(list->item(row) ? list->item(row)->text() : QString(), (*indices)[row]);
      if (combo->count() > 1) combo->setCurrentIndex(1);
    }
  }
  StopSyncPlayback();
  AnalyzeSync();
}

void EthernetMediaExportDlg::OnSyncSelectionChanged() {
  StopSyncPlayback();
  AnalyzeSync();
}

void EthernetMediaExportDlg::AnalyzeSync() {
  sync_ = SyncTimeline();
  sync_position_ = 0;
  last_sync_frame_ = -1;
  sync_pcm_prepared_ = false;
  sync_pcm_.clear();
  sync_warning_.clear();

  const int a = SyncAudioIndex();
  const int v = SyncVideoIndex();
  const AvtpMediaStream* audio = a >= 0 ? &streams_[a] : nullptr;
  const AvtpMediaStream* video = v >= 0 ? &streams_[v] : nullptr;
  int64_t t0 = 0;
  if (audio) t0 = audio->first_packet_time_ps;
  if (video && (!audio || video->first_packet_time_ps < t0)) t0 = video->first_packet_time_ps;

  QStringList lines;
  if (!audio) {
    lines << tr("Audio None");
  } else {
    const AvtpAudioFormat format = ResolveAudioFormat(*audio);
    const int64_t bytes_per_second =
        int64_t(std::max(1, (format.bits + 7) / 8)) * std::max(1, format.channels) * format.rate;
    sync_.audio_duration =
        bytes_per_second < 1 ? 0 : int64_t(audio->payload.size()) * 1000 / bytes_per_second;
    sync_.audio_start = (audio->first_packet_time_ps - t0) / kPicosecondsPerMs;
    lines << tr("Audio %1 Hz, %2 ch, %3-bit, %4 starts at +%5 ms")
                 .arg(format.rate)
                 .arg(format.channels)
                 .arg(format.bits)
                 .arg(FormatClockTime(sync_.audio_duration))
                 .arg(sync_.audio_start);
    sync_.total = sync_.audio_start + sync_.audio_duration;
  }
  if (!video) {
    lines << tr("Video None");
  } else {
    QVector<int64_t>& times = sync_.frame_times;
    for (int64_t t : video->frame_times_ps) times << (t - t0) / kPicosecondsPerMs;
    const int n = times.size();
    if (n >= 2) {
      int64_t span = times.last() - times.first();
      if (span < 1) {
        for (int i = 1; i < n; ++i) times[i] = times[0] + kAssumedFrameSpacingMs * i;
        span = times.last() - times.first();
      }
      sync_.frame_interval = span / (n - 1);
    }
    if (n >= 1) {
      sync_.video_start = times.first();
      sync_.video_end = times.last() + sync_.frame_interval;
      sync_.total = std::max(sync_.total, sync_.video_end);
      const QString fps = sync_.frame_interval >= 1
                              ? tr(" (~%1 fps)").arg(1000.0 / double(sync_.frame_interval), 0, 'f', 1)
                              : QString();
      lines << tr("Video %1 frame(s)%2, starts at +%3 ms").arg(n).arg(fps).arg(sync_.video_start);
    }
  }
  if (sync_.total > 0) lines << tr("Total %1").arg(FormatClockTime(sync_.total));
  if (!sync_.frame_times.isEmpty()) {
    if ((sync_.video_start > 0 && sync_.video_start > sync_.frame_interval) ||
        (sync_.video_start <= 0 && sync_.video_end <= 0))
      lines << tr("black video for the first %1 ms").arg(sync_.video_start);
    if (sync_.total - sync_.video_end > 50)
      lines << tr("black video for the last %1 ms").arg(sync_.total - sync_.video_end);
    if (audio) {
      if (sync_.audio_start > 50 && sync_.total > 0)
        lines << tr("silent audio for the first %1 ms").arg(sync_.audio_start);
      const int64_t tail = sync_.total - sync_.audio_duration - sync_.audio_start;
      if (tail > 50) lines << tr("silent audio for the last %1 ms").arg(tail);
    }
  }

  QStringList issues;
  if (audio && !sync_.frame_times.isEmpty()) {
    const bool stamped = audio->first_packet_time_ps != 0 ||
                         std::any_of(video->frame_times_ps.begin(), video->frame_times_ps.end(),
                                     [](int64_t t) { return t != 0; });
    if (!stamped) {
      issues << tr("neither stream has capture timestamps, so both are assumed to start together");
    } else if (sync_.video_start < sync_.audio_start + sync_.audio_duration &&
               sync_.audio_start < sync_.video_end) {
      const int64_t d = std::abs(sync_.audio_start - sync_.video_start);
      if (d > 500) issues << tr("the streams start %1 ms apart").arg(d);
      const int64_t video_length = sync_.video_end - sync_.video_start;
      const int64_t x = std::abs(sync_.audio_duration - video_length);
      const int64_t limit = std::max<int64_t>(1000, std::min(sync_.audio_duration, video_length) / 10);
      if (x > limit)
        issues << tr("their lengths differ by %1 (audio %2, video %3)")
                      .arg(FormatClockTime(x), FormatClockTime(sync_.audio_duration),
                           FormatClockTime(video_length));
    } else {
      issues << tr("the audio and video were captured at different times and do not overlap");
    }
  }
  if (!issues.isEmpty())
    sync_warning_ = tr("The selected audio and video may not be in sync: ") +
                    issues.join(QStringLiteral("; ")) + QStringLiteral(".");

  QString info = lines.join(QStringLiteral("  |  "));
  if (!sync_warning_.isEmpty())
    info += QStringLiteral("<br><span style=\"color:#D32F2F;\">") + tr("Warning: ") +
            sync_warning_.toHtmlEscaped() + QStringLiteral("</span>");
  ui_->m_pSyncInfoLabel->setText(info);

  const bool playable = sync_.total > 0 && (audio || !sync_.frame_times.isEmpty());
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->m_pSyncPlayBtn, ui_->bnSyncStart, ui_->bnSyncLast,
                                                    ui_->m_pSyncSeekSlider})
    w->setEnabled(playable);
  {
    const QSignalBlocker block(ui_->m_pSyncSeekSlider);
    ui_->m_pSyncSeekSlider->setRange(0, ClampToInt(sync_.total));
    ui_->m_pSyncSeekSlider->setValue(0);
  }
  UpdateSyncPosition(0);

  if (!sync_.frame_times.isEmpty()) {
    ShowSyncFrame(0);
  } else {
    ui_->m_pSyncPreviewLabel->setPixmap(QPixmap());
    ui_->m_pSyncPreviewLabel->setText(video ? tr("(selected video stream has no decodable frames)")
                                            : tr("(select an audio and/or a video stream)"));
  }
  if (ui_->m_pTabWidget->currentIndex() == kSyncTab)
    ui_->m_pExportBtn->setEnabled(video && !sync_.frame_times.isEmpty());
}

void EthernetMediaExportDlg::RefreshSyncPreview() {
  last_sync_frame_ = -1;
  ShowSyncFrame(SyncNow());
}

void EthernetMediaExportDlg::ShowSyncFrame(int64_t ms) {
  const int v = SyncVideoIndex();
  if (v < 0 || sync_.frame_times.isEmpty()) return;
  const AvtpMediaStream& stream = streams_[v];
  const QVector<int64_t>& times = sync_.frame_times;
  const auto after = std::upper_bound(times.begin(), times.end(), ms);
  int k = after == times.begin() ? 0 : int(after - times.begin()) - 1;
  if ((ms < sync_.video_start && sync_.video_start > sync_.frame_interval) || ms >= sync_.video_end) k = -2;
  if (k == last_sync_frame_) return;
  last_sync_frame_ = k;

  QLabel* label = ui_->m_pSyncPreviewLabel;
  if (k == -2) {
    QPixmap black(label->size());
    black.fill(Qt::black);
    label->setPixmap(black);
    return;
  }
  const QByteArray bytes = stream.FrameBytes(k);
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) image = RawFrameImage(stream, bytes);
  if (image.isNull()) {
    label->setPixmap(QPixmap());
    label->setText(stream.cvf_format_subtype == kH264
                       ? tr("(H.264 has no built-in decoder, so no inline preview)")
                       : tr("(unable to decode this frame as a still image)"));
    return;
  }
  // Smooth scaling costs too much at the tick rate.
  const Qt::TransformationMode mode = sync_playing_ ? Qt::FastTransformation : Qt::SmoothTransformation;
  label->setPixmap(QPixmap::fromImage(image.scaled(label->size(), Qt::KeepAspectRatio, mode)));
}

int64_t EthernetMediaExportDlg::SyncNow() const {
  if (!sync_playing_) return sync_position_;
  if (sync_audio_output_ && sync_audio_start_ >= 0 && sync_audio_output_->State() == QAudio::ActiveState)
    return sync_audio_output_->ProcessedUSecs() / 1000 + sync_audio_start_;
  return ClockNow() - sync_clock_start_ + sync_clock_base_;
}

void EthernetMediaExportDlg::DeleteSyncAudioOutput() {
  if (sync_audio_output_) {
    if (sync_audio_output_->State() != QAudio::StoppedState) sync_audio_output_->Stop();
    delete sync_audio_output_;
    sync_audio_output_ = nullptr;
  }
  delete sync_audio_buffer_;
  sync_audio_buffer_ = nullptr;
}

void EthernetMediaExportDlg::StartSyncPlayback(int64_t ms) {
  if (sync_.total <= 0) return;
  if (ms < 0 || ms >= sync_.total) ms = 0;
  sync_position_ = sync_clock_base_ = ms;
  sync_clock_start_ = ClockNow();
  sync_playing_ = true;
  DeleteSyncAudioOutput();
  sync_audio_start_ = -1;
  if (SyncAudioIndex() >= 0 && ms >= sync_.audio_start && ms < sync_.audio_start + sync_.audio_duration)
    StartSyncAudio(ms);
  sync_tick_timer_->start();
  ui_->m_pSyncPlayBtn->setIcon(Icon(":/icon/res/XWT_Pause.png"));
}

void EthernetMediaExportDlg::StartSyncAudio(int64_t ms) {
  DeleteSyncAudioOutput();
  sync_audio_start_ = -2;
  const int a = SyncAudioIndex();
  if (a < 0) return;
  if (!sync_pcm_prepared_) {
    AvtpAudioFormat format;
    QByteArray pcm = StreamPcm(streams_[a], &format);
    if (pcm.isEmpty()) return;
    int32_t rate = format.rate, channels = format.channels;
    QAudioFormat output_format;
    QString error;
    if (!PrepareAudioOutputFormat(*audio_device_, pcm, rate, channels, format.bits, output_format, error))
      return;
    sync_pcm_ = pcm;
    sync_format_ = output_format;
    sync_rate_ = rate;
    sync_channels_ = channels;
    sync_bits_ = format.bits;
    sync_pcm_prepared_ = true;
  }
  const int64_t frame = int64_t(sync_bits_ / 8) * sync_channels_;
  if (sync_rate_ < 1 || frame < 1) return;
  int64_t offset = int64_t(double(ms - sync_.audio_start) / 1000.0 * sync_rate_) * frame;
  offset = std::clamp<int64_t>(offset, 0, sync_pcm_.size());
  offset -= offset % frame;
  if (offset >= sync_pcm_.size()) return;
  sync_audio_buffer_ = new QBuffer(&sync_pcm_, this);
  sync_audio_buffer_->open(QIODevice::ReadOnly);
  sync_audio_buffer_->seek(offset);
  sync_audio_output_ = audio_device_->CreateSink(sync_format_, this);
  sync_audio_output_->Start(sync_audio_buffer_);
  if (sync_audio_output_->Error() != QAudio::NoError) {
    // The playback goes on silently on the elapsed clock.
    DeleteSyncAudioOutput();
    return;
  }
  sync_audio_start_ = ms;
}

void EthernetMediaExportDlg::StopSyncPlayback() {
  if (sync_playing_) sync_position_ = std::min(SyncNow(), sync_.total);
  sync_playing_ = false;
  sync_tick_timer_->stop();
  DeleteSyncAudioOutput();
  sync_audio_start_ = -1;
  ui_->m_pSyncPlayBtn->setIcon(Icon(":/icon/res/XWT_Run.png"));
}

void EthernetMediaExportDlg::OnSyncTick() {
  int64_t now = SyncNow();
  if (!sync_audio_output_ && sync_audio_start_ == -1 && SyncAudioIndex() >= 0 && now >= sync_.audio_start &&
      now < sync_.audio_start + sync_.audio_duration)
    StartSyncAudio(now);
  if (now < sync_.total) {
    UpdateSyncPosition(now);
  } else {
    StopSyncPlayback();
    sync_position_ = sync_.total;
    UpdateSyncPosition(sync_.total);
    now = sync_.total;
  }
  ShowSyncFrame(now);
}

void EthernetMediaExportDlg::UpdateSyncPosition(int64_t ms) {
  ui_->m_pSyncTimeLabel->setText(
      QStringLiteral("%1 / %2").arg(FormatClockTime(ms), FormatClockTime(sync_.total)));
  if (sync_slider_held_) return;
  const QSignalBlocker block(ui_->m_pSyncSeekSlider);
  ui_->m_pSyncSeekSlider->setValue(ClampToInt(ms));
}

void EthernetMediaExportDlg::OnSyncPlayToggled() {
  if (!sync_playing_) {
    StartSyncPlayback(sync_position_);
    return;
  }
  StopSyncPlayback();
  UpdateSyncPosition(sync_position_);
}

void EthernetMediaExportDlg::OnSyncBeginToggled() {
  if (sync_playing_) {
    StartSyncPlayback(0);
    return;
  }
  sync_position_ = 0;
  UpdateSyncPosition(0);
  ShowSyncFrame(0);
}

void EthernetMediaExportDlg::OnSyncEndToggled() {
  StopSyncPlayback();
  sync_position_ = sync_.total;
  UpdateSyncPosition(sync_.total);
  ShowSyncFrame(sync_.total);
}

void EthernetMediaExportDlg::OnSyncSeekSliderPressed() { sync_slider_held_ = true; }

void EthernetMediaExportDlg::OnSyncSeekSliderReleased() {
  sync_slider_held_ = false;
  const int v = ui_->m_pSyncSeekSlider->value();
  if (sync_playing_) {
    StartSyncPlayback(v);
    return;
  }
  sync_position_ = v;
  UpdateSyncPosition(v);
  ShowSyncFrame(v);
}

void EthernetMediaExportDlg::OnSyncSeekSliderMoved(int value) {
  if (sync_slider_held_) {
    UpdateSyncPosition(value);
    ShowSyncFrame(value);
    return;
  }
  if (sync_playing_) {
    StartSyncPlayback(value);
    return;
  }
  sync_position_ = value;
  UpdateSyncPosition(value);
  ShowSyncFrame(value);
}

bool EthernetMediaExportDlg::WriteAviFile(const QString& path, QString& error) const {
  AviExportInputs in;
  const int v = SyncVideoIndex();
  in.video_selected = v >= 0;
  if (v >= 0) {
    const AvtpMediaStream& video = streams_[v];
    in.video_is_mjpeg = video.cvf_format_subtype == 0;
    if (in.video_is_mjpeg)
      for (int i = 0; i < video.frame_offsets.size(); ++i) in.frames << video.FrameBytes(i);
  }
  in.frame_times_ms = sync_.frame_times;
  in.video_start_ms = sync_.video_start;
  in.video_end_ms = sync_.video_end;
  in.frame_interval_ms = sync_.frame_interval;
  in.total_ms = sync_.total;
  const int a = SyncAudioIndex();
  in.audio_selected = a >= 0;
  if (a >= 0) {
    AvtpAudioFormat format;
    in.pcm = StreamPcm(streams_[a], &format);
    in.rate = format.rate;
    in.channels = format.channels;
    in.bits = format.bits;
    in.audio_start_ms = sync_.audio_start;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ::WriteAviFile(path, in, error);
  QApplication::restoreOverrideCursor();
  return ok;
}

void EthernetMediaExportDlg::ExportSync() {
  const QString title = tr("Export Synchronized A/V");
  if (!sync_warning_.isEmpty() &&
      QMessageBox::warning(this, title, sync_warning_ + tr("\n\nExport anyway?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  QFileDialog dialog(this, title, working_directory_, tr("AVI Video (*.avi)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(QStringLiteral("avtp_sync.avi"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  if (path.isEmpty()) return;
  QString error;
  if (WriteAviFile(path, error))
    QMessageBox::information(this, tr("Export"), tr("Export completed."));
  else
    QMessageBox::warning(this, tr("Export"), error);
}
