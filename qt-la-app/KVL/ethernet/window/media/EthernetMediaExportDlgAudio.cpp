// The Audio tab of the media export: the format of the selected stream, its
// waveform, the temporary WAV file and playback with the position display.
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/window/media/AudioTimeTexts.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"
#include "ethernet/window/media/MediaAudioDevice.h"
#include "ethernet/window/media/MediaAudioSink.h"
#include "ethernet/window/media/PrepareAudioOutputFormat.h"
#include "ethernet/window/media/cAudioWaveformWidget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace {

const char* const kRunIcon = ":/icon/res/XWT_Run.png";
const char* const kPauseIcon = ":/icon/res/XWT_Pause.png";

QIcon Icon(const char* path) { return QIcon(QString::fromLatin1(path)); }

bool Playing(const MediaAudioSink* sink) { return sink && sink->State() == QAudio::ActiveState; }
bool Paused(const MediaAudioSink* sink) { return sink && sink->State() == QAudio::SuspendedState; }

}  // namespace

AvtpAudioFormat EthernetMediaExportDlg::ResolveAudioFormat(const AvtpMediaStream& stream) const {
  if (ui_->m_pAudioAutoCheck->isChecked()) return ::ResolveAudioFormat(stream, nullptr);
  AvtpAudioFormat manual;
  manual.bits = ui_->m_pAudioBitDepthCombo->currentData().toInt();
  manual.channels = ui_->m_pAudioChannelsSpin->value();
  manual.rate = ui_->m_pAudioRateSpin->value();
  return ::ResolveAudioFormat(stream, &manual);
}

QByteArray EthernetMediaExportDlg::StreamPcm(const AvtpMediaStream& stream, AvtpAudioFormat* format) const {
  const AvtpAudioFormat resolved = ResolveAudioFormat(stream);
  if (format) *format = resolved;
  return ::StreamPcm(stream, resolved);
}

QVector<QVector<int16_t>> EthernetMediaExportDlg::SplitChannels(const AvtpMediaStream& stream) const {
  return ::SplitChannels(stream, ResolveAudioFormat(stream));
}

bool EthernetMediaExportDlg::WriteWavFile(const AvtpMediaStream& stream, const QString& path) const {
  AvtpAudioFormat format;
  const QByteArray pcm = StreamPcm(stream, &format);
  return ::WriteWavFile(path, pcm, format.rate, format.channels, format.bits);
}

QString EthernetMediaExportDlg::TempWavPath(uint64_t stream_id) const {
  const QString folder = MediaTempFolder(working_directory_);
  if (folder.isEmpty()) return QString();
  return folder + QStringLiteral("/stream_0x%1.wav")
                      .arg(QStringLiteral("%1").arg(stream_id, 16, 16, QLatin1Char('0')).toUpper());
}

const AvtpMediaStream* EthernetMediaExportDlg::SelectedAudioStream() const {
  const int row = ui_->m_pAudioListWidget->currentRow();
  if (row < 0 || row >= audio_indices_.size()) return nullptr;
  const int index = audio_indices_[row];
  return index >= 0 && index < streams_.size() ? &streams_[index] : nullptr;
}

bool EthernetMediaExportDlg::WriteTempWav(const AvtpMediaStream& stream) {
  const QString path = TempWavPath(stream.stream_id);
  if (path.isEmpty() || !WriteWavFile(stream, path)) {
    temp_wav_path_.clear();
    return false;
  }
  temp_wav_path_ = path;
  temp_files_.insert(path);
  return true;
}

void EthernetMediaExportDlg::ReloadAudioStream(bool new_selection) {
  const AvtpMediaStream* stream = SelectedAudioStream();
  if (!stream) return;
  const AvtpAudioFormat format = ResolveAudioFormat(*stream);
  ui_->m_pWaveformWidget->SetChannels(SplitChannels(*stream), format.rate);
  FillChannelCombo(format.channels);
  if (new_selection) ui_->m_pChannelSelectCombo->setEnabled(true);
  const bool ok = WriteTempWav(*stream);
  const int64_t d = ui_->m_pWaveformWidget->duration();
  {
    const QSignalBlocker block(ui_->m_pAudioSeekSlider);
    if (new_selection) ui_->m_pAudioSeekSlider->setEnabled(ok && d > 0);
    ui_->m_pAudioSeekSlider->setRange(0, int(std::min<int64_t>(d, INT_MAX)));
  }
  SetAudioTransportEnabled(ok && d > 0);
  if (new_selection) ui_->m_pAudioPlayBtn->setText(tr("Play"));
  UpdateAudioPosition(0, d);
  if (!ok) ui_->m_pAudioTimeLabel->setText(tr("(couldn't write temp .wav to the working directory)"));
}

void EthernetMediaExportDlg::OnAudioSelectionChanged() {
  StopAllPlayback();
  audio_position_ = 0;
  const bool first_tab = ui_->m_pTabWidget->currentIndex() == 0;
  if (const AvtpMediaStream* stream = SelectedAudioStream()) {
    RestoreAudioParams();
    ShowStreamAudioParams(*stream);
    ReloadAudioStream(true);
    if (first_tab) ui_->m_pExportBtn->setEnabled(true);
    return;
  }
  ui_->m_pWaveformWidget->Reset();
  SetAudioTransportEnabled(false);
  {
    const QSignalBlocker block(ui_->m_pAudioSeekSlider);
    ui_->m_pAudioSeekSlider->setEnabled(false);
    ui_->m_pAudioSeekSlider->setRange(0, 0);
  }
  ui_->m_pChannelSelectCombo->setEnabled(false);
  ShowNoAudioParams();
  UpdateAudioPosition(0, 0);
  if (first_tab) ui_->m_pExportBtn->setEnabled(false);
}

void EthernetMediaExportDlg::OnAudioParamsChanged() {
  if (!SelectedAudioStream()) return;
  StopAllPlayback();
  audio_position_ = 0;
  // Every change of the format rewrites the temporary WAV file.
  ReloadAudioStream(false);
}

void EthernetMediaExportDlg::OnAudioAutoToggled(bool checked) {
  ui_->m_pAudioRateSpin->setEnabled(!checked);
  ui_->m_pAudioChannelsSpin->setEnabled(!checked);
  ui_->m_pAudioBitDepthCombo->setEnabled(!checked);
  const AvtpMediaStream* stream = SelectedAudioStream();
  if (checked && stream) ShowStreamAudioParams(*stream);
  OnAudioParamsChanged();
}

void EthernetMediaExportDlg::ShowStreamAudioParams(const AvtpMediaStream& stream) {
  if (!ui_->m_pAudioAutoCheck->isChecked()) return;
  RestoreAudioParams();
  const AvtpAudioFormat format = ::ResolveAudioFormat(stream, nullptr);
  {
    const QSignalBlocker block(ui_->m_pAudioRateSpin);
    ui_->m_pAudioRateSpin->setValue(format.rate);
  }
  {
    const QSignalBlocker block(ui_->m_pAudioChannelsSpin);
    ui_->m_pAudioChannelsSpin->setValue(format.channels);
  }
  const int item = ui_->m_pAudioBitDepthCombo->findData(format.bits);
  if (item >= 0) {
    const QSignalBlocker block(ui_->m_pAudioBitDepthCombo);
    ui_->m_pAudioBitDepthCombo->setCurrentIndex(item);
  }
}

void EthernetMediaExportDlg::ShowNoAudioParams() {
  for (QSpinBox* spin : {ui_->m_pAudioRateSpin, ui_->m_pAudioChannelsSpin}) {
    const QSignalBlocker block(spin);
    spin->setMinimum(0);
    spin->setSpecialValueText(tr("None"));
    spin->setValue(0);
  }
  QComboBox* combo = ui_->m_pAudioBitDepthCombo;
  const QSignalBlocker block(combo);
  if (combo->findData(0) < 0) combo->insertItem(0, tr("None"), 0);
  combo->setCurrentIndex(combo->findData(0));
}

void EthernetMediaExportDlg::RestoreAudioParams() {
  const std::pair<QSpinBox*, int> spins[] = {{ui_->m_pAudioRateSpin, 48000}, {ui_->m_pAudioChannelsSpin, 1}};
  for (const auto& [spin, fallback] : spins) {
    if (spin->minimum() != 0) continue;
    const QSignalBlocker block(spin);
    const int previous = spin->value();
    spin->setSpecialValueText(QString());
    spin->setMinimum(1);
    spin->setValue(previous > 0 ? previous : fallback);
  }
  QComboBox* combo = ui_->m_pAudioBitDepthCombo;
  const int none = combo->findData(0);
  if (none < 0) return;
  const QSignalBlocker block(combo);
  const int remembered = combo->currentIndex() == none ? 16 : combo->currentData().toInt();
  combo->removeItem(none);
  const int item = combo->findData(remembered);
  combo->setCurrentIndex(item >= 0 ? item : 0);
}

void EthernetMediaExportDlg::FillChannelCombo(int count) {
  QComboBox* combo = ui_->m_pChannelSelectCombo;
  const int remembered = combo->count() > 0 ? combo->currentData().toInt() : -1;
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItem(tr("All Channels"), -1);
  for (int i = 0; i < count; ++i) {
    QString text = tr("Channel %1").arg(i + 1);
    if (count > 1 && i == 0) text += tr(" (L)");
    if (count > 1 && i == 1) text += tr(" (R)");
    combo->addItem(text, i);
  }
  const int item = combo->findData(remembered);
  combo->setCurrentIndex(item >= 0 ? item : 0);
}

void EthernetMediaExportDlg::UpdateAudioPosition(int64_t position, int64_t duration) {
  {
    const QSignalBlocker block(ui_->m_pAudioSeekSlider);
    ui_->m_pAudioSeekSlider->setValue(int(std::clamp<int64_t>(position, 0, INT_MAX)));
  }
  ui_->m_pAudioTimeLabel->setText(
      QStringLiteral("%1 / %2").arg(FormatClockTime(position), FormatClockTime(duration)));
}

void EthernetMediaExportDlg::SetAudioTransportEnabled(bool enabled) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui_->m_pAudioPlayBtn, ui_->bnStart, ui_->bnLast, ui_->m_pZoomInBtn,
                                       ui_->m_pZoomOutBtn, ui_->m_pZoomFitBtn})
    w->setEnabled(enabled);
}

void EthernetMediaExportDlg::DeleteAudioOutput() {
  if (audio_output_) {
    audio_output_->disconnect(this);
    audio_output_->Stop();
    delete audio_output_;
    audio_output_ = nullptr;
  }
  delete audio_buffer_;
  audio_buffer_ = nullptr;
}

void EthernetMediaExportDlg::StartAudioPlayback(int64_t ms) {
  DeleteAudioOutput();
  playback_error_.clear();
  QByteArray pcm;
  int32_t rate = 0, channels = 0, bits = 0;
  if (temp_wav_path_.isEmpty() || !ReadWavFile(temp_wav_path_, pcm, rate, channels, bits) || pcm.isEmpty() ||
      channels <= 0) {
    playback_error_ = tr("No audio data was reconstructed from this stream.");
    return;
  }
  const int k = ui_->m_pChannelSelectCombo->currentData().toInt();
  const int32_t bytes = std::max(1, (bits + 7) / 8);
  if (k >= 0 && k < channels) pcm = IsolateChannel(pcm, channels, bytes, k);
  QAudioFormat format;
  if (!PrepareAudioOutputFormat(*audio_device_, pcm, rate, channels, bits, format, playback_error_)) return;
  playback_pcm_ = pcm;
  playback_format_ = format;
  const int64_t frame = int64_t(bits / 8) * channels;
  int64_t offset = 0;
  if (rate >= 1 && frame >= 1)
    offset = std::clamp<int64_t>(int64_t(double(ms) / 1000.0 * rate) * frame, 0, playback_pcm_.size());
  playback_start_ = ms;
  audio_buffer_ = new QBuffer(&playback_pcm_, this);
  audio_buffer_->open(QIODevice::ReadOnly);
  audio_buffer_->seek(offset);
  audio_output_ = audio_device_->CreateSink(format, this);
  connect(audio_output_, &MediaAudioSink::StateChanged, this, &EthernetMediaExportDlg::OnAudioStateChanged);
  audio_output_->Start(audio_buffer_);
  if (audio_output_->Error() != QAudio::NoError)
    playback_error_ = tr("The audio device failed to start playback (QAudio error code %1).")
                          .arg(int(audio_output_->Error()));
}

void EthernetMediaExportDlg::ShowPlaybackFailed() {
  ui_->m_pAudioPlayBtn->setIcon(Icon(kRunIcon));
  QMessageBox::warning(this, tr("Playback Failed"), playback_error_);
}

void EthernetMediaExportDlg::OnAudioPlayToggled() {
  if (!SelectedAudioStream()) return;
  if (Playing(audio_output_)) {
    audio_output_->Suspend();
    audio_position_timer_->stop();
    ui_->m_pAudioPlayBtn->setIcon(Icon(kRunIcon));
    return;
  }
  if (Paused(audio_output_)) {
    audio_output_->Resume();
    audio_position_timer_->start();
    ui_->m_pAudioPlayBtn->setIcon(Icon(kPauseIcon));
    return;
  }
  const int64_t d = ui_->m_pWaveformWidget->duration();
  StartAudioPlayback(audio_position_ < d ? audio_position_ : 0);
  if (!playback_error_.isEmpty()) {
    // An output that failed to start must not play on behind the message.
    DeleteAudioOutput();
    ShowPlaybackFailed();
    return;
  }
  audio_position_timer_->start();
  ui_->m_pAudioPlayBtn->setIcon(Icon(kPauseIcon));
}

void EthernetMediaExportDlg::OnAudioStateChanged(QAudio::State state) {
  if (state != QAudio::StoppedState && state != QAudio::IdleState) return;
  ui_->m_pAudioPlayBtn->setIcon(Icon(kRunIcon));
  audio_position_timer_->stop();
  if (state == QAudio::IdleState) {
    const int64_t d = ui_->m_pWaveformWidget->duration();
    ui_->m_pWaveformWidget->SetPositionCentered(d);
    UpdateAudioPosition(d, d);
    audio_position_ = d;
  }
}

void EthernetMediaExportDlg::OnAudioPositionTimerTick() {
  if (!audio_output_ || audio_seek_held_) return;
  const int64_t d = ui_->m_pWaveformWidget->duration();
  const int64_t position =
      std::clamp<int64_t>(audio_output_->ProcessedUSecs() / 1000 + playback_start_, 0, d);
  audio_position_ = position;
  ui_->m_pWaveformWidget->SetPositionCentered(position);
  UpdateAudioPosition(position, d);
}

void EthernetMediaExportDlg::RestartKeepingPause(int64_t ms) {
  const bool paused = Paused(audio_output_);
  StartAudioPlayback(ms);
  if (!playback_error_.isEmpty()) {
    DeleteAudioOutput();
    audio_position_timer_->stop();
    ShowPlaybackFailed();
    return;
  }
  if (paused) {
    audio_output_->Suspend();
    audio_position_timer_->stop();
  }
}

void EthernetMediaExportDlg::SeekAudio(int64_t ms) {
  if (!SelectedAudioStream()) return;
  const int64_t d = ui_->m_pWaveformWidget->duration();
  const int64_t position = std::clamp<int64_t>(ms, 0, d);
  audio_position_ = position;
  if (Playing(audio_output_) || Paused(audio_output_)) RestartKeepingPause(position);
  ui_->m_pWaveformWidget->SetPosition(position);
  UpdateAudioPosition(position, d);
}

void EthernetMediaExportDlg::OnAudioSeekSliderPressed() { audio_seek_held_ = true; }

void EthernetMediaExportDlg::OnAudioSeekSliderReleased() {
  audio_seek_held_ = false;
  SeekAudio(ui_->m_pAudioSeekSlider->value());
}

void EthernetMediaExportDlg::OnAudioSeekSliderMoved(int value) {
  if (!audio_seek_held_) {
    SeekAudio(value);
    return;
  }
  ui_->m_pWaveformWidget->SetPosition(value);
  ui_->m_pAudioTimeLabel->setText(QStringLiteral("%1 / %2").arg(
      FormatClockTime(value), FormatClockTime(ui_->m_pWaveformWidget->duration())));
}

void EthernetMediaExportDlg::OnWaveformSeekRequested(qint64 ms) { SeekAudio(ms); }
void EthernetMediaExportDlg::OnAudioBeginToggled() { SeekAudio(0); }
void EthernetMediaExportDlg::OnAudioEndToggled() { SeekAudio(ui_->m_pWaveformWidget->duration()); }
void EthernetMediaExportDlg::OnZoomIn() { ui_->m_pWaveformWidget->ZoomIn(); }
void EthernetMediaExportDlg::OnZoomOut() { ui_->m_pWaveformWidget->ZoomOut(); }
void EthernetMediaExportDlg::OnZoomFit() { ui_->m_pWaveformWidget->ZoomFit(); }

void EthernetMediaExportDlg::OnChannelSelectionChanged() {
  if (!Playing(audio_output_) && !Paused(audio_output_)) return;
  RestartKeepingPause(audio_output_->ProcessedUSecs() / 1000 + playback_start_);
}

void EthernetMediaExportDlg::StopAllPlayback() {
  if (video_play_timer_->isActive()) video_play_timer_->stop();
  if (audio_position_timer_->isActive()) audio_position_timer_->stop();
  if (audio_output_ && audio_output_->State() != QAudio::StoppedState) audio_output_->Stop();
  StopSyncPlayback();
  ui_->m_pVideoPlayBtn->setIcon(Icon(kRunIcon));
}
