// The Video tab of the media export: single frames of the selected video
// stream, the frame slider, the slide show and the raw picture size.
#include "ethernet/media/MakeRawRgbImage.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int kVideoTab = 1;
constexpr uint8_t kH264 = 1;

QIcon Icon(const char* path) { return QIcon(QString::fromLatin1(path)); }

}  // namespace

const AvtpMediaStream* EthernetMediaExportDlg::SelectedVideoStream() const {
  const int row = ui_->m_pVideoListWidget->currentRow();
  if (row < 0 || row >= video_indices_.size()) return nullptr;
  const int index = video_indices_[row];
  return index >= 0 && index < streams_.size() ? &streams_[index] : nullptr;
}

QImage EthernetMediaExportDlg::RawFrameImage(const AvtpMediaStream& stream, const QByteArray& bytes) const {
  if (stream.cvf_format_subtype == kH264) return QImage();
  const QSize size = ui_->m_pVideoAutoCheck->isChecked()
                         ? stream.DetectVideoSize()
                         : QSize(ui_->m_pWidthSpin->value(), ui_->m_pHeightSpin->value());
  if (size.width() <= 0 || size.height() <= 0) return QImage();
  return MakeRawRgbImage(bytes, size.width(), size.height());
}

void EthernetMediaExportDlg::OnVideoSelectionChanged() {
  StopAllPlayback();
  const bool video_tab = ui_->m_pTabWidget->currentIndex() == kVideoTab;
  const AvtpMediaStream* stream = SelectedVideoStream();
  if (!stream) {
    ui_->m_pPreviewLabel->setPixmap(QPixmap());
    ui_->m_pPreviewLabel->setText(tr("(select a stream)"));
    ui_->m_pFrameCountLabel->clear();
    ui_->m_pFrameSlider->setEnabled(false);
    ui_->m_pVideoPlayBtn->setEnabled(false);
    UpdateVideoSizeFields(nullptr);
    if (video_tab) ui_->m_pExportBtn->setEnabled(false);
    return;
  }
  const int n = stream->frame_offsets.size();
  UpdateVideoSizeFields(stream);
  ui_->m_pFrameSlider->setEnabled(n > 1);
  ui_->m_pVideoPlayBtn->setEnabled(n > 1);
  {
    const QSignalBlocker block(ui_->m_pFrameSlider);
    ui_->m_pFrameSlider->setRange(0, n < 2 ? 0 : n - 1);
    ui_->m_pFrameSlider->setValue(0);
  }
  ShowVideoFrame(0);
  if (video_tab) ui_->m_pExportBtn->setEnabled(true);
}

void EthernetMediaExportDlg::ShowVideoFrame(int index) {
  const AvtpMediaStream* stream = SelectedVideoStream();
  if (!stream || index < 0 || index >= stream->frame_offsets.size()) return;
  const QByteArray bytes = stream->FrameBytes(index);
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) image = RawFrameImage(*stream, bytes);
  QLabel* label = ui_->m_pPreviewLabel;
  if (image.isNull()) {
    label->setPixmap(QPixmap());
    label->setText(
        stream->cvf_format_subtype == kH264
            ? tr("(H.264: frames are reassembled into an Annex-B elementary stream, but there is no "
                 "built-in H.264 decoder, so no inline preview -- use Export and play the .h264 file "
                 "with an external player such as ffplay or VLC)")
            : tr("(unable to decode this frame as a still image -- likely a non-MJPEG CVF format, a "
                 "corrupt MJPEG frame, or a raw format that needs the pixel size below set correctly)"));
  } else {
    label->setPixmap(
        QPixmap::fromImage(image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  ui_->m_pFrameCountLabel->setText(tr("Frame %1 / %2").arg(index + 1).arg(stream->frame_offsets.size()));
}

void EthernetMediaExportDlg::UpdateVideoSizeFields(const AvtpMediaStream* stream) {
  for (QSpinBox* spin : {ui_->m_pWidthSpin, ui_->m_pHeightSpin})
    spin->setSpecialValueText(stream ? tr("auto") : tr("None"));
  if (stream && !ui_->m_pVideoAutoCheck->isChecked()) return;
  const QSize size = stream ? stream->DetectVideoSize() : QSize(0, 0);
  {
    const QSignalBlocker block(ui_->m_pWidthSpin);
    ui_->m_pWidthSpin->setValue(size.width());
  }
  const QSignalBlocker block(ui_->m_pHeightSpin);
  ui_->m_pHeightSpin->setValue(size.height());
}

void EthernetMediaExportDlg::OnFrameSliderChanged(int value) { ShowVideoFrame(value); }

void EthernetMediaExportDlg::OnRawSizeChanged() {
  if (SelectedVideoStream()) ShowVideoFrame(ui_->m_pFrameSlider->value());
}

void EthernetMediaExportDlg::OnVideoAutoToggled(bool checked) {
  ui_->m_pWidthSpin->setEnabled(!checked);
  ui_->m_pHeightSpin->setEnabled(!checked);
  const AvtpMediaStream* stream = SelectedVideoStream();
  UpdateVideoSizeFields(stream);
  if (stream) ShowVideoFrame(ui_->m_pFrameSlider->value());
  // The sync preview reads the same size settings.
  RefreshSyncPreview();
}

void EthernetMediaExportDlg::OnVideoPlayToggled() {
  if (!SelectedVideoStream()) return;
  if (!video_play_timer_->isActive()) {
    video_play_timer_->start();
    ui_->m_pVideoPlayBtn->setIcon(Icon(":/icon/res/XWT_Pause.png"));
  } else {
    video_play_timer_->stop();
    ui_->m_pVideoPlayBtn->setIcon(Icon(":/icon/res/XWT_Run.png"));
  }
}

void EthernetMediaExportDlg::OnVideoPlayTimerTick() {
  const AvtpMediaStream* stream = SelectedVideoStream();
  const int n = stream ? stream->frame_offsets.size() : 0;
  if (n <= 1) {
    StopAllPlayback();
    return;
  }
  ui_->m_pFrameSlider->setValue((ui_->m_pFrameSlider->value() + 1) % n);
}
