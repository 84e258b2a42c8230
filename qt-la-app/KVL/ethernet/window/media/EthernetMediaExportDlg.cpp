#include "ethernet/window/media/EthernetMediaExportDlg.h"

#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"
#include "ethernet/window/media/MediaExportResources.h"
#include "ethernet/window/media/QtMediaAudioDevice.h"
#include "ethernet/window/media/cAudioWaveformWidget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kSyncTab = 2;

QString HexId(uint64_t id) { return QStringLiteral("%1").arg(id, 16, 16, QLatin1Char('0')).toUpper(); }

void ProcessEventsWithoutInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

EthernetMediaExportDlg::EthernetMediaExportDlg(MediaPacketSource source, const QString& working_directory,
                                               QWidget* parent, MediaAudioDevice* audio_device)
    : QDialog(parent),
      ui_(new EthernetMediaExportForm),
      source_(std::move(source)),
      working_directory_(working_directory),
      audio_device_(audio_device) {
  if (!audio_device_) {
    own_audio_device_ = std::make_unique<QtMediaAudioDevice>();
    audio_device_ = own_audio_device_.get();
  }
  InitMediaExportResources();
  ui_->SetupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  ui_->m_pAnalyzeLayout->setStretch(0, 1);
  ui_->m_pAudioSplit->setStretch(0, 1);
  ui_->m_pAudioSplit->setStretch(1, 2);
  ui_->m_pAudioRight->setStretch(1, 1);
  ui_->horizontalLayout->setStretch(0, 1);
  ui_->m_pVideoSplit->setStretch(0, 1);
  ui_->m_pVideoSplit->setStretch(1, 2);
  ui_->m_pVideoRight->setStretch(0, 1);
  ui_->m_pPlaybackLayout->setStretch(1, 1);
  ui_->m_pMainLayout->setStretch(1, 1);
  ui_->m_pAudioParamsLayout->addStretch();
  ui_->m_pRawSizeLayout->addStretch();
  ui_->m_pBtnLayout->insertStretch(0);

  const std::pair<const char*, int> depths[] = {{"8-bit", 8}, {"16-bit", 16}, {"24-bit", 24}, {"32-bit", 32}};
  for (const auto& [text, bits] : depths) ui_->m_pAudioBitDepthCombo->addItem(tr(text), bits);
  ui_->m_pAudioBitDepthCombo->setCurrentIndex(1);

  video_play_timer_ = new QTimer(this);
  video_play_timer_->setInterval(200);
  audio_position_timer_ = new QTimer(this);
  audio_position_timer_->setInterval(50);
  sync_tick_timer_ = new QTimer(this);
  sync_tick_timer_->setInterval(33);
  SetClock({});
  ui_->m_pSyncInfoLabel->setWordWrap(true);

  connect(ui_->m_pAnalyzeBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnAnalyzeClicked);
  connect(ui_->m_pAudioListWidget, &QListWidget::currentRowChanged, this,
          &EthernetMediaExportDlg::OnAudioSelectionChanged);
  connect(ui_->m_pVideoListWidget, &QListWidget::currentRowChanged, this,
          &EthernetMediaExportDlg::OnVideoSelectionChanged);
  connect(ui_->m_pFrameSlider, &QSlider::valueChanged, this, &EthernetMediaExportDlg::OnFrameSliderChanged);
  connect(ui_->m_pVideoPlayBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnVideoPlayToggled);
  connect(video_play_timer_, &QTimer::timeout, this, &EthernetMediaExportDlg::OnVideoPlayTimerTick);
  connect(ui_->m_pWidthSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          &EthernetMediaExportDlg::OnRawSizeChanged);
  connect(ui_->m_pHeightSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          &EthernetMediaExportDlg::OnRawSizeChanged);
  connect(ui_->m_pVideoAutoCheck, &QCheckBox::toggled, this, &EthernetMediaExportDlg::OnVideoAutoToggled);
  connect(ui_->m_pExportBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnExportClicked);
  connect(ui_->m_pCloseBtn, &QPushButton::clicked, this, &QDialog::close);
  connect(ui_->m_pAudioAutoCheck, &QCheckBox::toggled, this, &EthernetMediaExportDlg::OnAudioAutoToggled);
  connect(ui_->m_pChannelSelectCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &EthernetMediaExportDlg::OnChannelSelectionChanged);
  connect(ui_->m_pAudioRateSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          &EthernetMediaExportDlg::OnAudioParamsChanged);
  connect(ui_->m_pAudioChannelsSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          &EthernetMediaExportDlg::OnAudioParamsChanged);
  connect(ui_->m_pAudioBitDepthCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &EthernetMediaExportDlg::OnAudioParamsChanged);
  connect(ui_->m_pAudioPlayBtn, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnAudioPlayToggled);
  connect(ui_->bnStart, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnAudioBeginToggled);
  connect(ui_->bnLast, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnAudioEndToggled);
  connect(audio_position_timer_, &QTimer::timeout, this, &EthernetMediaExportDlg::OnAudioPositionTimerTick);
  connect(ui_->m_pAudioSeekSlider, &QSlider::sliderPressed, this,
          &EthernetMediaExportDlg::OnAudioSeekSliderPressed);
  connect(ui_->m_pAudioSeekSlider, &QSlider::sliderReleased, this,
          &EthernetMediaExportDlg::OnAudioSeekSliderReleased);
  connect(ui_->m_pAudioSeekSlider, &QSlider::valueChanged, this,
          &EthernetMediaExportDlg::OnAudioSeekSliderMoved);
  connect(ui_->m_pWaveformWidget, &cAudioWaveformWidget::sigSeekRequested, this,
          &EthernetMediaExportDlg::OnWaveformSeekRequested);
  connect(ui_->m_pZoomInBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnZoomIn);
  connect(ui_->m_pZoomOutBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnZoomOut);
  connect(ui_->m_pZoomFitBtn, &QPushButton::clicked, this, &EthernetMediaExportDlg::OnZoomFit);
  connect(ui_->m_pTabWidget, &QTabWidget::currentChanged, this, &EthernetMediaExportDlg::OnTabChanged);
  connect(ui_->m_pSyncAudioCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &EthernetMediaExportDlg::OnSyncSelectionChanged);
  connect(ui_->m_pSyncVideoCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &EthernetMediaExportDlg::OnSyncSelectionChanged);
  connect(ui_->m_pSyncPlayBtn, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnSyncPlayToggled);
  connect(ui_->bnSyncStart, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnSyncBeginToggled);
  connect(ui_->bnSyncLast, &QToolButton::clicked, this, &EthernetMediaExportDlg::OnSyncEndToggled);
  connect(sync_tick_timer_, &QTimer::timeout, this, &EthernetMediaExportDlg::OnSyncTick);
  connect(ui_->m_pSyncSeekSlider, &QSlider::sliderPressed, this,
          &EthernetMediaExportDlg::OnSyncSeekSliderPressed);
  connect(ui_->m_pSyncSeekSlider, &QSlider::sliderReleased, this,
          &EthernetMediaExportDlg::OnSyncSeekSliderReleased);
  connect(ui_->m_pSyncSeekSlider, &QSlider::valueChanged, this,
          &EthernetMediaExportDlg::OnSyncSeekSliderMoved);
  ui_->m_pWidthSpin->setEnabled(false);
  ui_->m_pHeightSpin->setEnabled(false);
  ui_->bnSyncStart->setEnabled(false);
  ui_->bnSyncLast->setEnabled(false);

  FillSyncCombos();
  QVector<AvtpMediaStream> cached;
  if (ReadStreamCache(StreamCachePath(working_directory_), cached)) {
    streams_ = std::move(cached);
    FillStreamLists();
    ui_->m_pInfoLabel->setText(tr("Loaded %1 AVTP media stream(s) (%2 audio, %3 video) from cache.")
                                   .arg(streams_.size())
                                   .arg(audio_indices_.size())
                                   .arg(video_indices_.size()));
  }
  OnAudioSelectionChanged();
  OnVideoSelectionChanged();
}

EthernetMediaExportDlg::~EthernetMediaExportDlg() {
  StopAllPlayback();
  DeleteAudioOutput();
  DeleteSyncAudioOutput();
  delete ui_;
  ui_ = nullptr;
  // Large streams are freed, and the temporary WAV files deleted, after the
  // window has gone, so that closing stays quick.
  RunBackgroundJob([streams = std::move(streams_), files = std::move(temp_files_)]() mutable {
    for (const QString& path : files) QFile::remove(path);
    files.clear();
    streams.clear();
  });
}

void EthernetMediaExportDlg::OnAnalyzeClicked() {
  ui_->m_pAnalyzeBtn->setEnabled(false);
  ui_->m_pAnalyzeBtn->setText(tr("Analyzing..."));
  ui_->m_pProgressBar->setRange(0, 0);
  ui_->m_pProgressBar->setVisible(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);

  QVector<EthernetMediaPacket> packets;
  int rows = 0;
  if (source_) {
    source_(packets, [this, &rows](int done, int total) {
      rows = total;
      if (total > 0) {
        // Fetching fills the first half of the bar, the scan the second.
        ui_->m_pProgressBar->setRange(0, 2 * total);
        ui_->m_pProgressBar->setValue(std::min(done, total));
      }
      ui_->m_pInfoLabel->setText(tr("Scanning row %1 / %2 ...").arg(done).arg(total));
      ProcessEventsWithoutInput();
    });
  }
  ui_->m_pInfoLabel->setText(tr("Building AVTP stream list..."));
  ProcessEventsWithoutInput();

  StopAllPlayback();
  DeleteAudioOutput();
  streams_ = ScanAvtpStreams(packets, [this, rows](int n, int total) {
    if (total > 0 && ui_->m_pProgressBar->maximum() > 0)
      ui_->m_pProgressBar->setValue(std::min(n + rows, ui_->m_pProgressBar->maximum()));
    ProcessEventsWithoutInput();
  });
  FillStreamLists();
  WriteStreamCache(StreamCachePath(working_directory_), streams_);
  QApplication::restoreOverrideCursor();
  if (ui_->m_pProgressBar->maximum() > 0) ui_->m_pProgressBar->setValue(ui_->m_pProgressBar->maximum());
  ui_->m_pProgressBar->setVisible(false);
  ui_->m_pAnalyzeBtn->setText(tr("Analysis"));
  ui_->m_pAnalyzeBtn->setEnabled(true);
  if (streams_.isEmpty())
    ui_->m_pInfoLabel->setText(tr("No AVTP (AAF/CVF) streams were found in the scanned packets."));
  else
    ui_->m_pInfoLabel->setText(tr("Found %1 AVTP media stream(s) (%2 audio, %3 video).")
                                   .arg(streams_.size())
                                   .arg(audio_indices_.size())
                                   .arg(video_indices_.size()));
  OnAudioSelectionChanged();
  OnVideoSelectionChanged();
  packets.clear();
  packets.squeeze();
}

void EthernetMediaExportDlg::FillStreamLists() {
  const QSignalBlocker block_audio(ui_->m_pAudioListWidget);
  const QSignalBlocker block_video(ui_->m_pVideoListWidget);
  ui_->m_pAudioListWidget->clear();
  ui_->m_pVideoListWidget->clear();
  audio_indices_.clear();
  video_indices_.clear();
  for (int i = 0; i < streams_.size(); ++i) {
    const AvtpMediaStream& s = streams_[i];
    if (s.audio) {
      const QString description = tr("AAF Audio (%1 Hz, %2 ch, %3-bit)")
                                      .arg(AafSampleRateOfCode(s.aaf_nsr))
                                      .arg(s.aaf_channels)
                                      .arg(s.aaf_bit_depth);
      ui_->m_pAudioListWidget->addItem(
          tr("Stream 0x%1  -  %2  -  %3 packet(s)").arg(HexId(s.stream_id), description).arg(s.packet_count));
      audio_indices_.push_back(i);
    } else {
      EthCvfHeader cvf;
      cvf.format = s.cvf_format;
      cvf.format_subtype = s.cvf_format_subtype;
      const QString description = tr("CVF Video (%1)").arg(CvfFormatSubtypeName(cvf));
      QString text = tr("Stream 0x%1  -  %2  -  %3 frame(s), %4 packet(s)")
                         .arg(HexId(s.stream_id), description)
                         .arg(s.frame_offsets.size())
                         .arg(s.packet_count);
      if (s.dropped_frames > 0) text += tr(", %1 dropped").arg(s.dropped_frames);
      ui_->m_pVideoListWidget->addItem(text);
      video_indices_.push_back(i);
    }
  }
  FillSyncCombos();
}

int EthernetMediaExportDlg::SelectedStreamIndex() const {
  const bool video = ui_->m_pTabWidget->currentIndex() != 0;
  const int row = video ? ui_->m_pVideoListWidget->currentRow() : ui_->m_pAudioListWidget->currentRow();
  const QVector<int>& indices = video ? video_indices_ : audio_indices_;
  return row >= 0 && row < indices.size() ? indices[row] : -1;
}

void EthernetMediaExportDlg::OnTabChanged(int index) {
  if (index == kSyncTab) {
    ui_->m_pExportBtn->setEnabled(SyncVideoIndex() >= 0 && !sync_.frame_times.isEmpty());
    return;
  }
  StopSyncPlayback();
  ui_->m_pExportBtn->setEnabled(SelectedStreamIndex() >= 0);
}

void EthernetMediaExportDlg::OnExportClicked() {
  if (ui_->m_pTabWidget->currentIndex() == kSyncTab) {
    ExportSync();
    return;
  }
  const int i = SelectedStreamIndex();
  if (i < 0 || i >= streams_.size()) return;
  const AvtpMediaStream& stream = streams_[i];
  QString filter;
  QString extension;
  if (stream.audio) {
    filter = tr("WAV Audio (*.wav)");
    extension = QStringLiteral(".wav");
  } else {
    filter = tr("Video Elementary Stream (*.h264 *.mjpg *.bin)");
    extension = stream.cvf_format_subtype == 1   ? QStringLiteral(".h264")
                : stream.cvf_format_subtype == 0 ? QStringLiteral(".mjpg")
                                                 : QStringLiteral(".bin");
  }
  const QString proposed = QStringLiteral("stream_0x%1%2").arg(HexId(stream.stream_id), extension);
  QFileDialog dialog(this, tr("Export AVTP Stream"), working_directory_, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  if (path.isEmpty()) return;
  const bool ok = stream.audio ? WriteWavFile(stream, path) : WriteRawStreamFile(stream, path);
  if (ok)
    QMessageBox::information(this, tr("Export"), tr("Export completed."));
  else
    QMessageBox::warning(this, tr("Export"), tr("Failed to write the output file."));
}
