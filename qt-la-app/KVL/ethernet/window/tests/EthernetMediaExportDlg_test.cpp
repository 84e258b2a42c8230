// The AVTP media export window over generated AVTP frames: the form, the
// analysis run with its progress and cache, the stream lists, the exports,
// and playback of the Audio tab on a fake audio output.
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/tests/AvtpTestPackets.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"
#include "ethernet/window/media/cAudioWaveformWidget.h"
#include "ethernet/window/tests/FakeMediaAudioDevice.h"

#include "TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace avtptest;

constexpr uint64_t kStereo = 0x0011223344556677ull;  // 16-bit 48 kHz, silent left, 1 kHz right
constexpr uint64_t kRateless = 0xAB;                 // mono, nominal rate code 0
constexpr uint64_t kVideo = 0x20;                    // MJPEG, two frames

QByteArray Be16Sample(int v) {
  char b[2];
  qToBigEndian<qint16>(qint16(v), b);
  return QByteArray(b, 2);
}

// Half a second of the stereo tone in packets of 48 frames, a mono stream
// and two MJPEG frames, interleaved in time.
QVector<EthernetMediaPacket> GeneratedPackets() {
  QVector<EthernetMediaPacket> packets;
  int64_t t = 0;
  for (int p = 0; p < 500; ++p) {
    QByteArray samples;
    for (int i = 0; i < 48; ++i) {
      const int n = p * 48 + i;
      samples +=
          Be16Sample(0) + Be16Sample(int(std::lround(12000 * std::sin(2 * M_PI * 1000 * n / 48000.0))));
    }
    packets << Media(Aaf(kStereo, uint8_t(p), 5, 2, 16, samples), t += 1000);
  }
  for (int p = 0; p < 4; ++p)
    packets << Media(Aaf(kRateless, uint8_t(p), 0, 1, 16, QByteArray(96, '\x10')), 1500 + p);
  const QList<QByteArray> f = MjpegFragments(QByteArray(300, char(0x33)), 0, 50, 64, 64, 200);
  for (int frame = 0; frame < 2; ++frame)
    for (int i = 0; i < f.size(); ++i)
      packets << Media(Cvf(kVideo, uint8_t(frame * 2 + i), 0, i == f.size() - 1, f[i]), 700 + frame * 10 + i);
  return packets;
}

// Runs `act` on the next modal window (file dialog or message box).
void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

// Answers the save dialog with `path` (or cancels it with an empty path),
// remembering the proposed name, then the message box after it.
struct SaveAnswer {
  QString proposed;
  QString title;
  QString message;
};

void AnswerSave(SaveAnswer& answer, const QString& path) {
  WhenModal([&answer, path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    answer.title = dialog->windowTitle();
    answer.proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    WhenModal([&answer](QWidget* next) {
      if (auto* box = qobject_cast<QMessageBox*>(next)) {
        answer.message = box->text();
        box->accept();
      }
    });
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
  });
}

QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

class MediaExportTest : public ::testing::Test {
 protected:
  std::unique_ptr<EthernetMediaExportDlg> Open(MediaPacketSource source = {}) {
    auto dlg = std::make_unique<EthernetMediaExportDlg>(std::move(source), dir_.path(), nullptr, &device_);
    dlg->show();
    return dlg;
  }
  MediaPacketSource Generated(int every = 200) {
    return
        [this, every](QVector<EthernetMediaPacket>& packets, const std::function<void(int, int)>& progress) {
          const QVector<EthernetMediaPacket> all = GeneratedPackets();
          for (int i = 0; i < all.size(); ++i) {
            if (i % every == 0) {
              progress(i, all.size());
              if (watch_) watch_();
            }
            packets << all[i];
          }
          progress(all.size(), all.size());
          if (watch_) watch_();
        };
  }
  std::unique_ptr<EthernetMediaExportDlg> Analyzed() {
    auto dlg = Open(Generated());
    QTest::mouseClick(dlg->form()->m_pAnalyzeBtn, Qt::LeftButton);
    return dlg;
  }
  void SelectAudio(EthernetMediaExportDlg& dlg, int row) {
    dlg.form()->m_pTabWidget->setCurrentIndex(0);
    dlg.form()->m_pAudioListWidget->setCurrentRow(row);
  }
  FakeMediaAudioSink* Sink() { return device_.last.data(); }

  TempDir dir_;
  FakeMediaAudioDevice device_;
  std::function<void()> watch_;
};

TEST_F(MediaExportTest, FormTreeTextsAndDefaults) {
  auto dlg = Open();
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(dlg->objectName(), QStringLiteral("EthernetMediaExportDlg"));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ethernet Media Export (AVTP)"));
  EXPECT_FALSE(dlg->windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(ui.m_pTabWidget->currentIndex(), 2) << "opens on A/V Sync";
  EXPECT_EQ(ui.m_pTabWidget->tabText(0), QStringLiteral("Audio"));
  EXPECT_EQ(ui.m_pTabWidget->tabText(1), QStringLiteral("Video"));
  EXPECT_EQ(ui.m_pTabWidget->tabText(2), QStringLiteral("A/V Sync"));
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"m_pInfoLabel", "Click \"Analysis\" to scan the capture for AVTP media streams."},
                {"m_pWaveformLabel", "Waveform:"},
                {"m_pAudioTimeLabel", "0:00 / 0:00"},
                {"m_pAudioParamsLabel", "Audio params:"},
                {"m_pPreviewLabel", "(select a stream)"},
                {"m_pRawSizeLabel", "Video size:"},
                {"m_pRawSizeXLabel", "x"},
                {"m_pSyncAudioLabel", "Audio:"},
                {"m_pSyncVideoLabel", "Video:"},
                {"m_pSyncPreviewLabel", "(select an audio and/or a video stream)"},
                {"m_pSyncTimeLabel", "0:00 / 0:00"}};
  for (const auto& l : labels) {
    auto* label = dlg->findChild<QLabel*>(QLatin1String(l.name));
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->text(), QString::fromLatin1(l.text)) << l.name;
  }
  const struct {
    const char* name;
    const char* text;
    bool enabled;
  } buttons[] = {{"m_pAnalyzeBtn", "Analysis", true}, {"m_pExportBtn", "Export Selected...", false},
                 {"m_pCloseBtn", "Close", true},      {"m_pVideoPlayBtn", "Play", false},
                 {"m_pZoomOutBtn", "", false},        {"bnStart", "...", false},
                 {"m_pAudioPlayBtn", "...", false},   {"bnLast", "...", false},
                 {"m_pSyncPlayBtn", "...", false},    {"bnSyncStart", "...", false}};
  for (const auto& b : buttons) {
    auto* button = dlg->findChild<QAbstractButton*>(QLatin1String(b.name));
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), QString::fromLatin1(b.text)) << b.name;
    EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
    EXPECT_FALSE(button->icon().isNull()) << b.name << " has its picture";
  }
  EXPECT_EQ(ui.m_pAudioPlayBtn->iconSize(), QSize(32, 32));
  EXPECT_TRUE(ui.m_pAudioAutoCheck->isChecked());
  EXPECT_EQ(ui.m_pAudioAutoCheck->text(), QStringLiteral("Auto"));
  EXPECT_TRUE(ui.m_pProgressBar->isHidden());
  EXPECT_EQ(ui.m_pInfoLabel->font().family(), QStringLiteral("Arial"));
  // The size spins say "None" at 0 while no video stream is selected.
  for (QSpinBox* spin : {ui.m_pWidthSpin, ui.m_pHeightSpin}) {
    EXPECT_EQ(spin->value(), 0);
    EXPECT_EQ(spin->text(), QStringLiteral("None"));
    EXPECT_EQ(spin->maximum(), 16384);
    EXPECT_FALSE(spin->isEnabled());
  }
  QStringList depths;
  QList<int> data;
  for (int i = 0; i < ui.m_pAudioBitDepthCombo->count(); ++i) {
    depths << ui.m_pAudioBitDepthCombo->itemText(i);
    data << ui.m_pAudioBitDepthCombo->itemData(i).toInt();
  }
  // Bit depths 8/16/24/32; with no stream chosen yet "None" leads and is current.
  EXPECT_EQ(depths, (QStringList{"None", "8-bit", "16-bit", "24-bit", "32-bit"}));
  EXPECT_EQ(data, (QList<int>{0, 8, 16, 24, 32}));
  EXPECT_EQ(ui.m_pAudioBitDepthCombo->currentData().toInt(), 0);
  EXPECT_EQ(ui.m_pAudioRateSpin->suffix(), QStringLiteral(" Hz"));
  EXPECT_EQ(ui.m_pAudioRateSpin->maximum(), 384000);
  EXPECT_EQ(ui.m_pAudioChannelsSpin->suffix(), QStringLiteral(" ch"));
  EXPECT_NE(ui.m_pWaveformWidget, nullptr);
}

TEST_F(MediaExportTest, AnalysisListsTheStreamsAndASecondWindowLoadsThemFromTheCache) {
  auto dlg = Open(Generated());
  EthernetMediaExportForm& ui = *dlg->form();
  QStringList seen;
  int bar_maximum = -1;
  watch_ = [&] {
    seen << ui.m_pInfoLabel->text();
    bar_maximum = ui.m_pProgressBar->maximum();
    EXPECT_FALSE(ui.m_pAnalyzeBtn->isEnabled());
    EXPECT_EQ(ui.m_pAnalyzeBtn->text(), QStringLiteral("Analyzing..."));
  };
  QTest::mouseClick(ui.m_pAnalyzeBtn, Qt::LeftButton);
  const int rows = GeneratedPackets().size();
  EXPECT_EQ(seen.first(), QStringLiteral("Scanning row 0 / %1 ...").arg(rows));
  EXPECT_EQ(seen.last(), QStringLiteral("Scanning row %1 / %1 ...").arg(rows));
  EXPECT_EQ(bar_maximum, 2 * rows);
  EXPECT_TRUE(ui.m_pProgressBar->isHidden());
  EXPECT_TRUE(ui.m_pAnalyzeBtn->isEnabled());
  EXPECT_EQ(ui.m_pAnalyzeBtn->text(), QStringLiteral("Analysis"));
  EXPECT_EQ(ui.m_pInfoLabel->text(), QStringLiteral("Found 3 AVTP media stream(s) (2 audio, 1 video)."));
  const QStringList audio{
      QStringLiteral("Stream 0x0011223344556677  -  AAF Audio (48000 Hz, 2 ch, 16-bit)  -  500 packet(s)"),
      QStringLiteral("Stream 0x00000000000000AB  -  AAF Audio (0 Hz, 1 ch, 16-bit)  -  4 packet(s)")};
  const QStringList video{
      QStringLiteral("Stream 0x0000000000000020  -  CVF Video (MJPEG)  -  2 frame(s), 4 packet(s)")};
  EXPECT_EQ(Items(ui.m_pAudioListWidget), audio);
  EXPECT_EQ(Items(ui.m_pVideoListWidget), video);
  dlg.reset();

  // Opened again: the streams are there before any analysis.
  auto again = Open();
  EXPECT_EQ(again->form()->m_pInfoLabel->text(),
            QStringLiteral("Loaded 3 AVTP media stream(s) (2 audio, 1 video) from cache."));
  EXPECT_EQ(Items(again->form()->m_pAudioListWidget), audio);
  EXPECT_EQ(Items(again->form()->m_pVideoListWidget), video);
}

TEST_F(MediaExportTest, NothingToScanSaysSo) {
  for (bool with_source : {false, true}) {
    MediaPacketSource empty = [](QVector<EthernetMediaPacket>&, const std::function<void(int, int)>&) {};
    auto dlg = Open(with_source ? empty : MediaPacketSource());
    QTest::mouseClick(dlg->form()->m_pAnalyzeBtn, Qt::LeftButton);
    EXPECT_EQ(dlg->form()->m_pInfoLabel->text(),
              QStringLiteral("No AVTP (AAF/CVF) streams were found in the scanned packets."));
    EXPECT_EQ(dlg->form()->m_pAudioListWidget->count(), 0);
    EXPECT_FALSE(dlg->form()->m_pExportBtn->isEnabled());
  }
}

TEST_F(MediaExportTest, ExportsProposeTheStreamsNameAndWriteTheFiles) {
  auto dlg = Analyzed();
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_TRUE(ui.m_pExportBtn->isEnabled()) << "the A/V Sync tab chose the MJPEG stream by itself";
  SelectAudio(*dlg, 0);
  ASSERT_TRUE(ui.m_pExportBtn->isEnabled());
  SaveAnswer wav;
  const QString wav_path = dir_.path() + QStringLiteral("/out.wav");
  AnswerSave(wav, wav_path);
  QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
  EXPECT_EQ(wav.title, QStringLiteral("Export AVTP Stream"));
  EXPECT_EQ(wav.proposed, QStringLiteral("stream_0x0011223344556677.wav"));
  EXPECT_EQ(wav.message, QStringLiteral("Export completed."));
  QByteArray out;
  QString error;
  ASSERT_TRUE(ethtest::RunProgram(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import wave,sys\nw=wave.open(sys.argv[1])\n"
                      "print(w.getframerate(),w.getnchannels(),w.getsampwidth(),w.getnframes())"),
       wav_path},
      &out, &error))
      << error.toStdString();
  EXPECT_EQ(out.trimmed(), QByteArray("48000 2 2 24000"));

  ui.m_pTabWidget->setCurrentIndex(1);
  EXPECT_FALSE(ui.m_pExportBtn->isEnabled());
  ui.m_pVideoListWidget->setCurrentRow(0);
  ASSERT_TRUE(ui.m_pExportBtn->isEnabled());
  SaveAnswer mjpg;
  const QString mjpg_path = dir_.path() + QStringLiteral("/out.mjpg");
  AnswerSave(mjpg, mjpg_path);
  QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
  EXPECT_EQ(mjpg.proposed, QStringLiteral("stream_0x0000000000000020.mjpg"));
  EXPECT_EQ(mjpg.message, QStringLiteral("Export completed."));
  QFile file(mjpg_path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes, dlg->streams()[0].payload) << "the video stream came first";
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "a JPEG image";

  // A folder that cannot take the file (not even for root) is told.
  SaveAnswer refused;
  AnswerSave(refused, QStringLiteral("/proc/x.mjpg"));
  QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
  EXPECT_EQ(refused.message, QStringLiteral("Failed to write the output file."));
}

TEST_F(MediaExportTest, CachedStreamsNameTheirFilesAndDroppedFrames) {
  QVector<AvtpMediaStream> streams;
  for (uint8_t subtype : {0, 1, 2, 0x42}) {
    AvtpMediaStream s;
    s.stream_id = 0x100 + subtype;
    s.cvf_format_subtype = subtype;
    s.payload = QByteArray(4, 'v');
    s.frame_offsets = {0};
    s.frame_times_ps = {1};
    s.packet_count = 2;
    s.dropped_frames = subtype == 1 ? 3 : 0;
    streams << s;
  }
  ASSERT_TRUE(WriteStreamCache(StreamCachePath(dir_.path()), streams));
  auto dlg = Open();
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(
      Items(ui.m_pVideoListWidget),
      (QStringList{
          "Stream 0x0000000000000100  -  CVF Video (MJPEG)  -  1 frame(s), 2 packet(s)",
          "Stream 0x0000000000000101  -  CVF Video (H.264)  -  1 frame(s), 2 packet(s), 3 dropped",
          "Stream 0x0000000000000102  -  CVF Video (JPEG2000)  -  1 frame(s), 2 packet(s)",
          "Stream 0x0000000000000142  -  CVF Video (Format Subtype 0x42)  -  1 frame(s), 2 packet(s)"}));
  ui.m_pTabWidget->setCurrentIndex(1);
  const char* names[] = {"stream_0x0000000000000100.mjpg", "stream_0x0000000000000101.h264",
                         "stream_0x0000000000000102.bin", "stream_0x0000000000000142.bin"};
  for (int row = 0; row < 4; ++row) {
    ui.m_pVideoListWidget->setCurrentRow(row);
    SaveAnswer answer;
    AnswerSave(answer, QString());
    QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
    EXPECT_EQ(answer.proposed, QString::fromLatin1(names[row]));
    EXPECT_TRUE(answer.message.isEmpty()) << "a cancelled export writes nothing";
  }
}

TEST_F(MediaExportTest, PlaybackResamplesSixteenBitsAndKeepsTheWavAt48k) {
  auto dlg = Analyzed();
  EthernetMediaExportForm& ui = *dlg->form();
  SelectAudio(*dlg, 0);
  EXPECT_EQ(ui.m_pWaveformWidget->duration(), 500);
  EXPECT_EQ(ui.m_pWaveformWidget->channel_count(), 2);
  EXPECT_TRUE(ui.m_pAudioPlayBtn->isEnabled());
  QStringList channels;
  for (int i = 0; i < ui.m_pChannelSelectCombo->count(); ++i)
    channels << ui.m_pChannelSelectCombo->itemText(i);
  EXPECT_EQ(channels, (QStringList{"All Channels", "Channel 1 (L)", "Channel 2 (R)"}));
  EXPECT_EQ(ui.m_pAudioRateSpin->value(), 48000);
  EXPECT_EQ(ui.m_pAudioChannelsSpin->value(), 2);

  QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
  ASSERT_NE(Sink(), nullptr);
  EXPECT_EQ(Sink()->State(), QAudio::ActiveState);
  EXPECT_EQ(Sink()->format().sampleRate(), 44100);
  EXPECT_EQ(Sink()->format().sampleSize(), 16);
  EXPECT_EQ(Sink()->format().channelCount(), 2);
  EXPECT_EQ(dlg->playback_pcm().size(), 22049 * 4) << "24000 frames at 48 kHz resampled to 44.1 kHz";
  QByteArray pcm;
  int32_t rate = 0, count = 0, bits = 0;
  ASSERT_TRUE(ReadWavFile(dlg->temp_wav_path(), pcm, rate, count, bits));
  EXPECT_EQ(rate, 48000) << "the WAV keeps the stream's rate";

  // The position follows the output's clock.
  Sink()->Advance(200000);
  QTRY_COMPARE(dlg->audio_position(), int64_t(200));
  EXPECT_EQ(ui.m_pAudioSeekSlider->value(), 200);
  EXPECT_EQ(ui.m_pWaveformWidget->position(), 200);

  // Paused, a channel change keeps the position and the pause.
  QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
  EXPECT_EQ(Sink()->State(), QAudio::SuspendedState);
  const int before = device_.created;
  ui.m_pChannelSelectCombo->setCurrentIndex(2);
  EXPECT_EQ(device_.created, before + 1);
  EXPECT_EQ(Sink()->State(), QAudio::SuspendedState);
  EXPECT_EQ(Sink()->start_offset(), int64_t(0.2 * 44100) * 4);
  // Only the right channel sounds; the left one is present and silent.
  int left = 0, right = 0;
  for (int i = 0; i + 4 <= dlg->playback_pcm().size(); i += 4) {
    left = std::max(left, std::abs(int(qFromLittleEndian<qint16>(dlg->playback_pcm().constData() + i))));
    right =
        std::max(right, std::abs(int(qFromLittleEndian<qint16>(dlg->playback_pcm().constData() + i + 2))));
  }
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 11000);

  // Played to the end, the next play starts from the beginning.
  QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
  EXPECT_EQ(Sink()->State(), QAudio::ActiveState);
  Sink()->PlayToEnd();
  EXPECT_EQ(dlg->audio_position(), 500);
  EXPECT_EQ(ui.m_pAudioSeekSlider->value(), 500);
  QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
  EXPECT_EQ(Sink()->State(), QAudio::ActiveState);
  EXPECT_EQ(Sink()->start_offset(), 0);

  // Seeking while playing restarts the output at the new place.
  QTest::mouseClick(ui.bnLast, Qt::LeftButton);
  EXPECT_EQ(dlg->audio_position(), 500);
  QTest::mouseClick(ui.bnStart, Qt::LeftButton);
  EXPECT_EQ(dlg->audio_position(), 0);
  EXPECT_EQ(Sink()->start_offset(), 0);
}

TEST_F(MediaExportTest, UnsupportedFormatsPlayInTheNearestFormatUnconverted) {
  AvtpMediaStream s;
  s.stream_id = 0x24;
  s.audio = true;
  s.aaf_format = 3;
  s.aaf_nsr = 5;
  s.aaf_channels = 2;
  s.aaf_bit_depth = 24;
  s.payload = QByteArray(48000 * 6 / 10, '\x01');  // 100 ms
  s.packet_count = 1;
  ASSERT_TRUE(WriteStreamCache(StreamCachePath(dir_.path()), {s}));
  device_.supports = [](const QAudioFormat& f) { return f.sampleSize() == 16; };
  device_.nearest.setSampleRate(44100);
  device_.nearest.setChannelCount(2);
  device_.nearest.setSampleSize(16);
  device_.nearest.setSampleType(QAudioFormat::SignedInt);
  device_.nearest.setCodec(QStringLiteral("audio/pcm"));
  auto dlg = Open();
  SelectAudio(*dlg, 0);
  QTest::mouseClick(dlg->form()->m_pAudioPlayBtn, Qt::LeftButton);
  ASSERT_NE(Sink(), nullptr);
  EXPECT_EQ(Sink()->format(), device_.nearest);
  EXPECT_EQ(dlg->playback_pcm(), QByteArray(4800 * 6, '\x01'))
      << "24-bit PCM is neither resampled nor narrowed";
}

TEST_F(MediaExportTest, ManualTwoChannelsForAMonoStreamHalveTheDuration) {
  auto dlg = Analyzed();
  EthernetMediaExportForm& ui = *dlg->form();
  SelectAudio(*dlg, 1);
  // Rate code 0 plays at 48 kHz: 4 x 48 mono samples.
  EXPECT_EQ(ui.m_pAudioRateSpin->value(), 48000);
  EXPECT_EQ(ui.m_pWaveformWidget->duration(), 4);
  EXPECT_EQ(ui.m_pWaveformWidget->channel_count(), 1);
  QTest::mouseClick(ui.m_pAudioAutoCheck, Qt::LeftButton);
  EXPECT_TRUE(ui.m_pAudioChannelsSpin->isEnabled());
  ui.m_pAudioChannelsSpin->setValue(2);
  EXPECT_EQ(ui.m_pWaveformWidget->duration(), 2);
  EXPECT_EQ(ui.m_pWaveformWidget->channel_count(), 2);
  EXPECT_EQ(ui.m_pChannelSelectCombo->count(), 3);
  QByteArray pcm;
  int32_t rate = 0, channels = 0, bits = 0;
  ASSERT_TRUE(ReadWavFile(dlg->temp_wav_path(), pcm, rate, channels, bits));
  EXPECT_EQ(channels, 2) << "the temporary WAV follows the format";
  // Back on Auto the header decides again.
  QTest::mouseClick(ui.m_pAudioAutoCheck, Qt::LeftButton);
  EXPECT_EQ(ui.m_pAudioChannelsSpin->value(), 1);
  EXPECT_EQ(ui.m_pWaveformWidget->duration(), 4);
  // No stream selected: the parameters say "None".
  ui.m_pAudioListWidget->setCurrentRow(-1);
  EXPECT_EQ(ui.m_pAudioRateSpin->text(), QStringLiteral("None"));
  EXPECT_EQ(ui.m_pAudioBitDepthCombo->currentText(), QStringLiteral("None"));
  EXPECT_FALSE(ui.m_pAudioPlayBtn->isEnabled());
  SelectAudio(*dlg, 0);
  EXPECT_EQ(ui.m_pAudioBitDepthCombo->currentText(), QStringLiteral("16-bit"));
  EXPECT_EQ(ui.m_pAudioBitDepthCombo->findText(QStringLiteral("None")), -1);
}

TEST_F(MediaExportTest, PlaybackFailuresAreShown) {
  auto dlg = Analyzed();
  EthernetMediaExportForm& ui = *dlg->form();
  const struct {
    std::function<void()> arrange;
    QString text;
  } cases[] = {
      {[&] { QFile::remove(dlg->temp_wav_path()); }, "No audio data was reconstructed from this stream."},
      {[&] { device_.has_device = false; }, "No default audio output device was found."},
      {[&] { device_.start_error = QAudio::OpenError; },
       "The audio device failed to start playback (QAudio error code 1)."},
  };
  for (const auto& c : cases) {
    device_ = FakeMediaAudioDevice();
    SelectAudio(*dlg, 1);
    SelectAudio(*dlg, 0);
    c.arrange();
    QString shown;
    WhenModal([&shown](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown = box->windowTitle() + QStringLiteral(" / ") + box->text();
        box->accept();
      }
    });
    QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("Playback Failed / ") + c.text);
    EXPECT_TRUE(!Sink() || Sink()->State() != QAudio::ActiveState);
  }
}

TEST_F(MediaExportTest, AnUnwritableTemporaryFolderDisablesTheTransport) {
  // A file where the temporary folder should be.
  QFile blocker(dir_.path() + QStringLiteral("/EthernetMediaExport_tmp"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto dlg = Analyzed();
  EthernetMediaExportForm& ui = *dlg->form();
  SelectAudio(*dlg, 0);
  EXPECT_EQ(ui.m_pAudioTimeLabel->text(),
            QStringLiteral("(couldn't write temp .wav to the working directory)"));
  EXPECT_FALSE(ui.m_pAudioPlayBtn->isEnabled());
  EXPECT_FALSE(ui.bnStart->isEnabled());
  EXPECT_FALSE(ui.m_pAudioSeekSlider->isEnabled());
  EXPECT_GT(ui.m_pWaveformWidget->duration(), 0) << "the waveform is still shown";
}

TEST_F(MediaExportTest, ClosingDeletesTheTemporaryWavFiles) {
  auto dlg = Analyzed();
  SelectAudio(*dlg, 0);
  const QString first = dlg->temp_wav_path();
  SelectAudio(*dlg, 1);
  const QString second = dlg->temp_wav_path();
  ASSERT_TRUE(QFile::exists(first));
  ASSERT_TRUE(QFile::exists(second));
  EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("stream_0x0011223344556677.wav"));
  QTest::mouseClick(dlg->form()->m_pCloseBtn, Qt::LeftButton);
  EXPECT_FALSE(dlg->isVisible());
  dlg.reset();
  QTRY_VERIFY(!QFile::exists(first) && !QFile::exists(second));
  EXPECT_TRUE(QFile::exists(StreamCachePath(dir_.path()))) << "the cache stays for the next window";
}

}  // namespace
