// The Video and A/V Sync tabs of the AVTP media export over streams loaded
// from the media cache: frame preview and slide show, the sync report and
// its warnings, playback on a fake audio output with a clock the test
// moves, and the synchronized AVI export checked with ffprobe and ffmpeg.
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/MakeRawRgbImage.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"
#include "ethernet/window/tests/FakeMediaAudioDevice.h"

#include "TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr int64_t kMs = 1000000000;  // picoseconds
constexpr int64_t kT0 = 7 * 1000 * kMs;

QByteArray Jpeg(QColor color, int w = 64, int h = 48) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

AvtpMediaStream Video(uint64_t id, uint8_t subtype, const QVector<QByteArray>& frames,
                      const QVector<int64_t>& times_ps) {
  AvtpMediaStream s;
  s.stream_id = id;
  s.cvf_format = 2;
  s.cvf_format_subtype = subtype;
  for (const QByteArray& f : frames) {
    s.frame_offsets << s.payload.size();
    s.payload += f;
  }
  s.frame_times_ps = times_ps;
  s.first_packet_time_ps = times_ps.isEmpty() ? 0 : times_ps.first();
  s.packet_count = frames.size();
  return s;
}

// Frames at `first_ms`, `first_ms` + `step_ms`, ... after kT0.
AvtpMediaStream Mjpeg(uint64_t id, int count, int64_t first_ms, int64_t step_ms, QColor color = Qt::white) {
  QVector<int64_t> times;
  for (int i = 0; i < count; ++i) times << kT0 + (first_ms + step_ms * i) * kMs;
  return Video(id, 0, QVector<QByteArray>(count, Jpeg(color)), times);
}

// 48 kHz mono 16-bit, a 1 kHz tone, starting `start_ms` after kT0.
AvtpMediaStream Tone(uint64_t id, int64_t start_ms, int64_t length_ms) {
  AvtpMediaStream s;
  s.stream_id = id;
  s.audio = true;
  s.aaf_format = 4;
  s.aaf_nsr = 5;
  s.aaf_channels = 1;
  s.aaf_bit_depth = 16;
  s.packet_count = 1;
  s.first_packet_time_ps = kT0 + start_ms * kMs;
  const int n = int(48 * length_ms);
  s.payload.resize(2 * n);
  for (int i = 0; i < n; ++i)
    qToBigEndian<qint16>(qint16(std::lround(12000 * std::sin(2 * M_PI * 1000 * i / 48000.0))),
                         s.payload.data() + 2 * i);
  return s;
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

void Fire(QTimer* timer) { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); }

QRgb CentrePixel(const QLabel* label) {
  const QImage image = label->pixmap(Qt::ReturnByValue).toImage();
  return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

class MediaVideoSyncTest : public ::testing::Test {
 protected:
  std::unique_ptr<EthernetMediaExportDlg> Open(const QVector<AvtpMediaStream>& streams) {
    EXPECT_TRUE(WriteStreamCache(StreamCachePath(dir_.path()), streams));
    auto dlg = std::make_unique<EthernetMediaExportDlg>(MediaPacketSource{}, dir_.path(), nullptr, &device_);
    dlg->SetClock([this] { return now_; });
    dlg->show();
    return dlg;
  }
  std::unique_ptr<EthernetMediaExportDlg> OnVideoTab(const QVector<AvtpMediaStream>& streams, int row = 0) {
    auto dlg = Open(streams);
    dlg->form()->m_pTabWidget->setCurrentIndex(1);
    dlg->form()->m_pVideoListWidget->setCurrentRow(row);
    return dlg;
  }
  FakeMediaAudioSink* Sink() { return device_.last.data(); }

  TempDir dir_;
  FakeMediaAudioDevice device_;
  int64_t now_ = 100000;
};

// ---- Video tab -------------------------------------------------------------

TEST_F(MediaVideoSyncTest, MjpegSlideShowAdvancesOneFramePerTickAndWraps) {
  const QVector<QByteArray> frames = {Jpeg(Qt::red), Jpeg(Qt::green), Jpeg(Qt::blue)};
  auto dlg = OnVideoTab({Video(0x30, 0, frames, {kT0, kT0 + 5 * kMs, kT0 + 9 * kMs})});
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(ui.m_pFrameCountLabel->text(), QStringLiteral("Frame 1 / 3"));
  EXPECT_EQ(ui.m_pWidthSpin->value(), 64) << "detected from the JPEG header";
  EXPECT_EQ(ui.m_pHeightSpin->value(), 48);
  EXPECT_TRUE(ui.m_pExportBtn->isEnabled());
  ASSERT_TRUE(ui.m_pVideoPlayBtn->isEnabled());
  EXPECT_EQ(dlg->video_play_timer()->interval(), 200) << "five frames a second whatever the capture rate";
  QTest::mouseClick(ui.m_pVideoPlayBtn, Qt::LeftButton);
  ASSERT_TRUE(dlg->video_play_timer()->isActive());

  const struct {
    int value;
    const char* label;
    int red, green, blue;
  } steps[] = {{1, "Frame 2 / 3", 0, 255, 0}, {2, "Frame 3 / 3", 0, 0, 255}, {0, "Frame 1 / 3", 255, 0, 0}};
  for (const auto& step : steps) {
    Fire(dlg->video_play_timer());
    EXPECT_EQ(ui.m_pFrameSlider->value(), step.value);
    EXPECT_EQ(ui.m_pFrameCountLabel->text(), QString::fromLatin1(step.label));
    const QColor c(CentrePixel(ui.m_pPreviewLabel));
    EXPECT_NEAR(c.red(), step.red, 40) << step.label;
    EXPECT_NEAR(c.green(), step.green, 40) << step.label;
    EXPECT_NEAR(c.blue(), step.blue, 40) << step.label;
  }
  QTest::mouseClick(ui.m_pVideoPlayBtn, Qt::LeftButton);
  EXPECT_FALSE(dlg->video_play_timer()->isActive());
}

TEST_F(MediaVideoSyncTest, RawRgbFramesNeedTheirSizeEntered) {
  QVector<QByteArray> frames;
  for (int f = 0; f < 2; ++f) {
    QImage image(640, 480, QImage::Format_RGB888);
    image.fill(f == 0 ? QColor(200, 30, 60) : QColor(20, 180, 90));
    QByteArray bytes;
    for (int y = 0; y < 480; ++y)
      bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), 640 * 3);
    ASSERT_EQ(bytes.size(), 921600);
    frames << bytes;
  }
  auto dlg = OnVideoTab({Video(0x31, 2, frames, {kT0, kT0 + 40 * kMs})});
  EthernetMediaExportForm& ui = *dlg->form();
  const QString cannot = QStringLiteral(
      "(unable to decode this frame as a still image -- likely a non-MJPEG CVF format, a corrupt MJPEG "
      "frame, "
      "or a raw format that needs the pixel size below set correctly)");
  EXPECT_EQ(ui.m_pPreviewLabel->text(), cannot) << "no size can be detected from raw bytes";
  EXPECT_EQ(ui.m_pWidthSpin->text(), QStringLiteral("auto"));

  QTest::mouseClick(ui.m_pVideoAutoCheck, Qt::LeftButton);
  ASSERT_TRUE(ui.m_pWidthSpin->isEnabled());
  ui.m_pWidthSpin->setValue(640);
  ui.m_pHeightSpin->setValue(480);
  ui.m_pFrameSlider->setValue(1);
  ASSERT_FALSE(ui.m_pPreviewLabel->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(QColor(CentrePixel(ui.m_pPreviewLabel)), QColor(20, 180, 90));
  EXPECT_EQ(ui.m_pFrameCountLabel->text(), QStringLiteral("Frame 2 / 2"));

  for (QSpinBox* spin : {ui.m_pWidthSpin, ui.m_pHeightSpin}) {
    spin->setValue(0);
    EXPECT_EQ(ui.m_pPreviewLabel->text(), cannot);
    EXPECT_TRUE(ui.m_pPreviewLabel->pixmap(Qt::ReturnByValue).isNull());
    spin->setValue(spin == ui.m_pWidthSpin ? 640 : 480);
  }
  // Too few bytes for the size entered.
  ui.m_pHeightSpin->setValue(481);
  EXPECT_EQ(ui.m_pPreviewLabel->text(), cannot);
}

TEST(MakeRawRgbImage, ReadsPackedRgbLinesAndRefusesShortInput) {
  const QByteArray six("\x01\x02\x03\x04\x05\x06\x07", 7);
  const QImage image = MakeRawRgbImage(six, 2, 1);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(image.pixel(1, 0), qRgb(4, 5, 6));
  EXPECT_TRUE(MakeRawRgbImage(six, 3, 1).isNull());
  EXPECT_TRUE(MakeRawRgbImage(six, 0, 1).isNull());
  EXPECT_TRUE(MakeRawRgbImage(six, 1, -1).isNull());
  EXPECT_TRUE(MakeRawRgbImage(six, 1 << 30, 1 << 30).isNull());
}

TEST_F(MediaVideoSyncTest, H264SizeComesFromTheFirstSpsAndMatchesFfprobe) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
  ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty()) << "ffmpeg comes with the setup script";
  const QString file = dir_.path() + QStringLiteral("/clip.h264");
  QString error;
  // 360 x 200 is not a whole number of macroblocks: the SPS crops it.
  ASSERT_TRUE(ethtest::RunProgram(ffmpeg,
                                  {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=360x200:rate=25",
                                   "-frames:v", "3", "-c:v", "libx264", "-f", "h264", "-y", file},
                                  nullptr, &error))
      << error.toStdString();
  QByteArray probed;
  ASSERT_TRUE(ethtest::RunProgram(ffprobe,
                                  {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                   "stream=width,height", "-of", "csv=p=0", file},
                                  &probed, &error))
      << error.toStdString();
  const QList<QByteArray> size = probed.trimmed().split(',');
  ASSERT_EQ(size.size(), 2) << probed.toStdString();
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray stream = in.readAll();
  auto dlg = OnVideoTab({Video(0x32, 1, {stream.left(stream.size() / 2), stream.mid(stream.size() / 2)},
                               {kT0, kT0 + 40 * kMs})});
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(ui.m_pWidthSpin->value(), size[0].toInt());
  EXPECT_EQ(ui.m_pHeightSpin->value(), size[1].toInt());
  EXPECT_TRUE(ui.m_pPreviewLabel->text().startsWith(QStringLiteral("(H.264: frames are reassembled")));
  EXPECT_TRUE(ui.m_pPreviewLabel->text().endsWith(QStringLiteral("such as ffplay or VLC)")));

  // An SPS beyond the first 4 MiB is not looked for.
  AvtpMediaStream late = Video(0x33, 1, {QByteArray(4 * 1024 * 1024, '\0') + stream}, {kT0});
  EXPECT_EQ(late.DetectVideoSize(), QSize(0, 0));
  EXPECT_EQ(Video(0x34, 1, {QByteArray("\x00\x00\x00\x01\x67", 5)}, {kT0}).DetectVideoSize(), QSize(0, 0))
      << "a cut SPS gives no size";
  EXPECT_EQ(Video(0x35, 1, {}, {}).DetectVideoSize(), QSize(0, 0));
}

TEST_F(MediaVideoSyncTest, OneFrameDisablesTheSlideShowAndNoStreamClearsThePreview) {
  auto dlg = OnVideoTab({Mjpeg(0x40, 1, 0, 40), Mjpeg(0x41, 3, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(ui.m_pFrameCountLabel->text(), QStringLiteral("Frame 1 / 1"));
  EXPECT_FALSE(ui.m_pFrameSlider->isEnabled());
  EXPECT_FALSE(ui.m_pVideoPlayBtn->isEnabled());
  EXPECT_EQ(ui.m_pFrameSlider->maximum(), 0);

  ui.m_pVideoListWidget->setCurrentRow(-1);
  EXPECT_EQ(ui.m_pPreviewLabel->text(), QStringLiteral("(select a stream)"));
  EXPECT_TRUE(ui.m_pFrameCountLabel->text().isEmpty());
  EXPECT_EQ(ui.m_pWidthSpin->text(), QStringLiteral("None"));
  EXPECT_FALSE(ui.m_pExportBtn->isEnabled());
}

TEST_F(MediaVideoSyncTest, ChoosingAnotherVideoStreamStopsTheSlideShowAndTheAudio) {
  auto dlg = Open({Tone(0x50, 0, 2000), Mjpeg(0x51, 3, 0, 40), Mjpeg(0x52, 3, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  ui.m_pTabWidget->setCurrentIndex(0);
  ui.m_pAudioListWidget->setCurrentRow(0);
  QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
  ASSERT_NE(dlg->audio_sink(), nullptr);
  ASSERT_EQ(dlg->audio_sink()->State(), QAudio::ActiveState);
  ui.m_pTabWidget->setCurrentIndex(1);
  ui.m_pVideoListWidget->setCurrentRow(0);
  QTest::mouseClick(ui.m_pVideoPlayBtn, Qt::LeftButton);
  ASSERT_TRUE(dlg->video_play_timer()->isActive());

  ui.m_pVideoListWidget->setCurrentRow(1);
  EXPECT_FALSE(dlg->video_play_timer()->isActive());
  EXPECT_EQ(dlg->audio_sink()->State(), QAudio::StoppedState);
  EXPECT_EQ(ui.m_pFrameCountLabel->text(), QStringLiteral("Frame 1 / 3"));
}

// ---- A/V Sync report -------------------------------------------------------

const char* const kSep = "  |  ";

QString Report(std::initializer_list<const char*> lines, const char* warning = nullptr) {
  QStringList parts;
  for (const char* l : lines) parts << QString::fromUtf8(l);
  QString text = parts.join(QLatin1String(kSep));
  if (warning)
    text += QStringLiteral(
                "<br><span style=\"color:#D32F2F;\">Warning: The selected audio and video may not be in "
                "sync: %1.</span>")
                .arg(QString::fromUtf8(warning));
  return text;
}

TEST_F(MediaVideoSyncTest, SyncReportsStartsLengthsAndWarnings) {
  AvtpMediaStream same_time = Mjpeg(0x61, 10, 3000, 0);
  AvtpMediaStream unstamped_audio = Tone(0x62, 0, 1000);
  unstamped_audio.first_packet_time_ps = 0;
  AvtpMediaStream unstamped_video = Mjpeg(0x63, 3, 0, 0);
  unstamped_video.frame_times_ps.fill(0);
  unstamped_video.first_packet_time_ps = 0;
  const struct Case {
    const char* name;
    QVector<AvtpMediaStream> streams;
    QString report;
    bool playable;
  } cases[] = {
      {"audio first, video 2 s later",
       {Tone(0x60, 0, 10000), Mjpeg(0x64, 250, 2000, 40)},
       Report({"Audio 48000 Hz, 1 ch, 16-bit, 0:10 starts at +0 ms",
               "Video 250 frame(s) (~25.0 fps), starts at +2000 ms", "Total 0:12",
               "black video for the first 2000 ms", "silent audio for the last 2000 ms"},
              "the streams start 2000 ms apart"),
       true},
      {"equal frame time stamps",
       {same_time},
       Report({"Audio None", "Video 10 frame(s) (~30.3 fps), starts at +0 ms", "Total 0:00"}),
       true},
      {"a single frame at t0",
       {Mjpeg(0x65, 1, 0, 40)},
       Report({"Audio None", "Video 1 frame(s), starts at +0 ms", "black video for the first 0 ms"}),
       false},
      {"spans that do not overlap",
       {Tone(0x66, 0, 1000), Mjpeg(0x67, 26, 5000, 40)},
       Report({"Audio 48000 Hz, 1 ch, 16-bit, 0:01 starts at +0 ms",
               "Video 26 frame(s) (~25.0 fps), starts at +5000 ms", "Total 0:06",
               "black video for the first 5000 ms", "silent audio for the last 5040 ms"},
              "the audio and video were captured at different times and do not overlap"),
       true},
      {"lengths that differ",
       {Tone(0x68, 0, 10000), Mjpeg(0x69, 50, 0, 40)},
       Report({"Audio 48000 Hz, 1 ch, 16-bit, 0:10 starts at +0 ms",
               "Video 50 frame(s) (~25.0 fps), starts at +0 ms", "Total 0:10",
               "black video for the last 8000 ms"},
              "their lengths differ by 0:08 (audio 0:10, video 0:02)"),
       true},
      {"no capture time stamps",
       {unstamped_audio, unstamped_video},
       Report(
           {"Audio 48000 Hz, 1 ch, 16-bit, 0:01 starts at +0 ms",
            "Video 3 frame(s) (~30.3 fps), starts at +0 ms", "Total 0:01", "black video for the last 901 ms"},
           "neither stream has capture timestamps, so both are assumed to start together"),
       true},
  };
  for (const Case& c : cases) {
    auto dlg = Open(c.streams);
    EthernetMediaExportForm& ui = *dlg->form();
    ASSERT_EQ(ui.m_pTabWidget->currentIndex(), 2);
    EXPECT_EQ(ui.m_pSyncInfoLabel->text(), c.report) << c.name;
    for (QWidget* w : std::initializer_list<QWidget*>{ui.m_pSyncPlayBtn, ui.bnSyncStart, ui.bnSyncLast,
                                                      ui.m_pSyncSeekSlider})
      EXPECT_EQ(w->isEnabled(), c.playable) << c.name << " " << w->objectName().toStdString();
    EXPECT_TRUE(ui.m_pExportBtn->isEnabled()) << c.name;
  }
}

TEST_F(MediaVideoSyncTest, SyncTimelineOfTheLongCase) {
  auto dlg = Open({Tone(0x60, 0, 10000), Mjpeg(0x64, 250, 2000, 40)});
  const EthernetMediaExportDlg::SyncTimeline& t = dlg->sync_timeline();
  EXPECT_EQ(t.audio_start, 0);
  EXPECT_EQ(t.audio_duration, 10000);
  EXPECT_EQ(t.video_start, 2000);
  EXPECT_EQ(t.frame_interval, 40);
  EXPECT_EQ(t.video_end, 12000);
  EXPECT_EQ(t.total, 12000);
  EXPECT_EQ(t.frame_times.last(), 11960);
  EthernetMediaExportForm& ui = *dlg->form();
  EXPECT_EQ(ui.m_pSyncTimeLabel->text(), QStringLiteral("0:00 / 0:12"));
  EXPECT_EQ(ui.m_pSyncSeekSlider->maximum(), 12000);
  EXPECT_EQ(dlg->last_sync_frame(), -2) << "black before the video starts";
  ui.m_pSyncSeekSlider->setValue(2050);
  EXPECT_EQ(dlg->last_sync_frame(), 1);
  EXPECT_EQ(QColor(CentrePixel(ui.m_pSyncPreviewLabel)).lightness(), 255);
  QTest::mouseClick(ui.bnSyncLast, Qt::LeftButton);
  EXPECT_EQ(dlg->last_sync_frame(), -2) << "black at the end";
  EXPECT_EQ(ui.m_pSyncTimeLabel->text(), QStringLiteral("0:12 / 0:12"));
  EXPECT_EQ(QColor(CentrePixel(ui.m_pSyncPreviewLabel)).lightness(), 0);
}

TEST_F(MediaVideoSyncTest, OnlyVideoOrNothingChosen) {
  auto dlg = Open({Tone(0x70, 0, 1000), Mjpeg(0x71, 25, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  ui.m_pSyncAudioCombo->setCurrentIndex(0);
  EXPECT_EQ(ui.m_pSyncAudioCombo->currentText(), QStringLiteral("(none)"));
  EXPECT_EQ(dlg->SyncAudioIndex(), -1);
  EXPECT_EQ(dlg->SyncVideoIndex(), 1);
  EXPECT_EQ(ui.m_pSyncInfoLabel->text(),
            Report({"Audio None", "Video 25 frame(s) (~25.0 fps), starts at +0 ms", "Total 0:01"}));
  EXPECT_TRUE(dlg->sync_warning().isEmpty());

  ui.m_pSyncVideoCombo->setCurrentIndex(0);
  EXPECT_EQ(ui.m_pSyncInfoLabel->text(), Report({"Audio None", "Video None"}));
  EXPECT_EQ(ui.m_pSyncPreviewLabel->text(), QStringLiteral("(select an audio and/or a video stream)"));
  for (QWidget* w : std::initializer_list<QWidget*>{ui.m_pSyncPlayBtn, ui.bnSyncStart, ui.bnSyncLast,
                                                    ui.m_pSyncSeekSlider})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(ui.m_pExportBtn->isEnabled());
  EXPECT_EQ(ui.m_pSyncTimeLabel->text(), QStringLiteral("0:00 / 0:00"));
}

// ---- A/V Sync playback -----------------------------------------------------

TEST_F(MediaVideoSyncTest, TheAudioDrivesTheClockWhileItPlays) {
  auto dlg = Open({Tone(0x80, 0, 10000), Mjpeg(0x81, 250, 2000, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  ASSERT_TRUE(dlg->sync_playing());
  ASSERT_TRUE(dlg->sync_tick_timer()->isActive());
  EXPECT_EQ(dlg->sync_tick_timer()->interval(), 33);
  ASSERT_NE(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(dlg->sync_audio_start(), 0);
  EXPECT_EQ(Sink()->start_offset(), 0);

  now_ += 700;  // the elapsed clock is not the one that counts now
  Sink()->Advance(2500000);
  EXPECT_EQ(dlg->SyncNow(), 2500);
  Fire(dlg->sync_tick_timer());
  EXPECT_EQ(ui.m_pSyncSeekSlider->value(), 2500);
  EXPECT_EQ(dlg->last_sync_frame(), 12);

  Sink()->PlayToEnd();  // the audio's end: the elapsed clock takes over
  EXPECT_EQ(dlg->SyncNow(), 700);
  now_ += 11400;
  Fire(dlg->sync_tick_timer());
  EXPECT_FALSE(dlg->sync_playing()) << "the total is reached";
  EXPECT_EQ(dlg->SyncNow(), 12000);
  EXPECT_EQ(ui.m_pSyncSeekSlider->value(), 12000);
  EXPECT_EQ(ui.m_pSyncTimeLabel->text(), QStringLiteral("0:12 / 0:12"));
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr);

  // Play again from the end starts over.
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  EXPECT_EQ(dlg->SyncNow(), 0);
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  EXPECT_FALSE(dlg->sync_playing());
}

TEST_F(MediaVideoSyncTest, TheAudioStartsWhenTheTimeEntersItsSpanAndSeeksRestartIt) {
  auto dlg = Open({Tone(0x90, 2000, 4000), Mjpeg(0x91, 200, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(dlg->sync_audio_start(), -1);
  now_ += 1000;
  Fire(dlg->sync_tick_timer());
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr) << "before the audio's span";
  now_ += 1100;
  Fire(dlg->sync_tick_timer());
  ASSERT_NE(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(dlg->sync_audio_start(), 2100);
  const int rate = Sink()->format().sampleRate();
  const int frame = Sink()->format().bytesPerFrame();
  ASSERT_GT(rate, 0);
  EXPECT_EQ(Sink()->start_offset(), int64_t(0.1 * rate) * frame);

  // A seek while playing restarts the audio at whole frames of the new time.
  ui.m_pSyncSeekSlider->setValue(3333);
  ASSERT_TRUE(dlg->sync_playing());
  ASSERT_NE(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(dlg->sync_audio_start(), 3333);
  EXPECT_EQ(Sink()->start_offset(), int64_t(1.333 * rate) * frame);
  EXPECT_EQ(Sink()->start_offset() % frame, 0);
  EXPECT_EQ(device_.created, 2);

  // Held, the slider only moves the picture; on release the playback follows.
  ui.m_pSyncSeekSlider->setSliderDown(true);
  ui.m_pSyncSeekSlider->setValue(1000);
  EXPECT_EQ(device_.created, 2);
  EXPECT_EQ(dlg->last_sync_frame(), 25);
  ui.m_pSyncSeekSlider->setSliderDown(false);
  EXPECT_TRUE(dlg->sync_playing());
  EXPECT_EQ(dlg->SyncNow(), 1000);
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr) << "released before the audio's span";

  // The begin button while playing starts over at 0.
  now_ += 500;
  QTest::mouseClick(ui.bnSyncStart, Qt::LeftButton);
  EXPECT_TRUE(dlg->sync_playing());
  EXPECT_EQ(dlg->SyncNow(), 0);
}

TEST_F(MediaVideoSyncTest, AFailingSinkLeavesThePlaybackSilentOnTheClock) {
  device_.start_error = QAudio::OpenError;
  auto dlg = Open({Tone(0xA0, 0, 5000), Mjpeg(0xA1, 125, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  EXPECT_TRUE(dlg->sync_playing());
  EXPECT_EQ(dlg->sync_audio_start(), -2);
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(device_.created, 1);
  now_ += 1234;
  Fire(dlg->sync_tick_timer());
  EXPECT_EQ(dlg->SyncNow(), 1234);
  EXPECT_EQ(device_.created, 1) << "no new try until the playback restarts";
  EXPECT_EQ(ui.m_pSyncTimeLabel->text(), QStringLiteral("0:01 / 0:05"));
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  EXPECT_FALSE(dlg->sync_playing());
  EXPECT_EQ(dlg->SyncNow(), 1234) << "the position is kept";
}

TEST_F(MediaVideoSyncTest, LeavingTheTabOrChangingAStreamStopsSyncPlayback) {
  auto dlg = Open({Tone(0xB0, 0, 5000), Mjpeg(0xB1, 125, 0, 40), Mjpeg(0xB2, 10, 0, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  ASSERT_NE(dlg->sync_audio_sink(), nullptr);
  ui.m_pTabWidget->setCurrentIndex(0);
  EXPECT_FALSE(dlg->sync_playing());
  EXPECT_FALSE(dlg->sync_tick_timer()->isActive());
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr);
  EXPECT_FALSE(ui.m_pExportBtn->isEnabled()) << "no audio stream selected on the Audio tab";

  ui.m_pTabWidget->setCurrentIndex(2);
  EXPECT_TRUE(ui.m_pExportBtn->isEnabled());
  QTest::mouseClick(ui.m_pSyncPlayBtn, Qt::LeftButton);
  ASSERT_TRUE(dlg->sync_playing());
  ui.m_pSyncVideoCombo->setCurrentIndex(2);
  EXPECT_FALSE(dlg->sync_playing());
  EXPECT_EQ(dlg->sync_audio_sink(), nullptr);
  EXPECT_EQ(dlg->SyncNow(), 0) << "a new analysis starts at 0";
}

// ---- Synchronized export ---------------------------------------------------

TEST_F(MediaVideoSyncTest, ExportOfStreamsThatDoNotOverlapAsksFirst) {
  auto dlg = Open({Tone(0xC0, 0, 1000), Mjpeg(0xC1, 26, 5000, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  QString question;
  bool other_dialog = false;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    question = box->text();
    WhenModal([&](QWidget*) { other_dialog = true; });
    box->button(QMessageBox::No)->click();
  });
  QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
  EXPECT_EQ(question, dlg->sync_warning() + QStringLiteral("\n\nExport anyway?"));
  EXPECT_TRUE(question.contains(QStringLiteral("do not overlap")));
  QTest::qWait(100);
  EXPECT_FALSE(other_dialog) << "No ends the export";
  EXPECT_FALSE(QFile::exists(dir_.path() + QStringLiteral("/avtp_sync.avi")));
}

TEST_F(MediaVideoSyncTest, TheLongCaseExportsAsAviWithBlackVideoAndSilentAudio) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
  ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty()) << "ffmpeg comes with the setup script";
  auto dlg = Open({Tone(0xD0, 0, 10000), Mjpeg(0xD1, 250, 2000, 40)});
  EthernetMediaExportForm& ui = *dlg->form();
  // The proposed name, in the working directory, is accepted as it is.
  const QString path = dir_.path() + QStringLiteral("/avtp_sync.avi");
  QString proposed, title, done;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Export Synchronized A/V"));
    WhenModal([&](QWidget* next) {
      auto* dialog = qobject_cast<QFileDialog*>(next);
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      WhenModal([&](QWidget* last) {
        if (auto* info = qobject_cast<QMessageBox*>(last)) {
          done = info->text();
          info->accept();
        }
      });
      static_cast<QDialog*>(dialog)->accept();
    });
    box->button(QMessageBox::Yes)->click();
  });
  QTest::mouseClick(ui.m_pExportBtn, Qt::LeftButton);
  EXPECT_EQ(title, QStringLiteral("Export Synchronized A/V"));
  EXPECT_EQ(proposed, QStringLiteral("avtp_sync.avi"));
  ASSERT_EQ(done, QStringLiteral("Export completed."));
  ASSERT_TRUE(QFile::exists(path)) << QDir(dir_.path()).entryList().join(' ').toStdString();

  QByteArray probed;
  QString error;
  ASSERT_TRUE(ethtest::RunProgram(
      ffprobe,
      {"-v", "error", "-show_entries", "stream=codec_type,codec_name,r_frame_rate,duration,sample_rate",
       "-of", "compact=p=0:nk=0", path},
      &probed, &error))
      << error.toStdString();
  const QList<QByteArray> streams = probed.trimmed().split('\n');
  ASSERT_EQ(streams.size(), 2) << probed.toStdString();
  auto field = [](const QByteArray& line, const char* key) {
    for (const QByteArray& kv : line.split('|'))
      if (kv.startsWith(QByteArray(key) + '=')) return kv.mid(int(strlen(key)) + 1);
    return QByteArray();
  };
  EXPECT_EQ(field(streams[0], "codec_name"), "mjpeg");
  // ffprobe reduces the fraction; the stream header keeps rate / scale.
  EXPECT_EQ(field(streams[0], "r_frame_rate"), "25/1");
  QFile avi(path);
  ASSERT_TRUE(avi.open(QIODevice::ReadOnly));
  const QByteArray bytes = avi.read(4096);
  const int vids = bytes.indexOf("strh") + 8;
  ASSERT_EQ(bytes.mid(vids, 4), "vids");
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + vids + 24), 25000u);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + vids + 20), 1000u);
  EXPECT_NEAR(field(streams[0], "duration").toDouble(), 12.0, 0.1);
  EXPECT_EQ(field(streams[1], "codec_name"), "pcm_s16le");
  EXPECT_EQ(field(streams[1], "sample_rate"), "48000");

  // Frames 1..50 (0 to 1960 ms) are black, frame 51 on shows the video.
  ASSERT_TRUE(ethtest::RunProgram(
      ffmpeg,
      {"-v", "error", "-i", path, "-frames:v", "60", "-y", dir_.path() + QStringLiteral("/f%03d.png")},
      nullptr, &error))
      << error.toStdString();
  const struct {
    int frame;
    bool black;
  } frames[] = {{1, true}, {50, true}, {51, false}, {60, false}};
  for (const auto& f : frames) {
    const QImage image(dir_.path() + QStringLiteral("/f%1.png").arg(f.frame, 3, 10, QLatin1Char('0')));
    ASSERT_FALSE(image.isNull()) << f.frame;
    const QColor c(image.pixel(image.width() / 2, image.height() / 2));
    if (f.black)
      EXPECT_LT(c.lightness(), 20) << f.frame;
    else
      EXPECT_GT(c.lightness(), 235) << f.frame;
  }

  // The tone fills the first 10 s; the last 2 s are silent.
  QByteArray pcm;
  ASSERT_TRUE(ethtest::RunProgram(ffmpeg, {"-v", "error", "-i", path, "-map", "0:a", "-f", "s16le", "-"},
                                  &pcm, &error))
      << error.toStdString();
  ASSERT_EQ(pcm.size(), 12 * 48000 * 2) << "12 s of audio";
  auto loudest = [&pcm](int from_ms, int to_ms) {
    int peak = 0;
    for (int i = from_ms * 48; i < to_ms * 48; ++i)
      peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + 2 * i))));
    return peak;
  };
  EXPECT_GT(loudest(0, 10000), 11000);
  EXPECT_GT(loudest(9900, 10000), 11000);
  EXPECT_EQ(loudest(10000, 12000), 0);
}

}  // namespace
