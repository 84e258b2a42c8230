// The media export on a real sound server: a PulseAudio null sink stands in
// for the speakers and sox records its monitor while the window plays the
// right channel of a stereo tone.
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "ethernet/window/media/EthernetMediaExportForm.h"

#include "TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

AvtpMediaStream StereoTone(double seconds) {
  AvtpMediaStream s;
  s.stream_id = 0x51;
  s.audio = true;
  s.aaf_format = 4;
  s.aaf_nsr = 5;
  s.aaf_channels = 2;
  s.aaf_bit_depth = 16;
  s.packet_count = 1;
  for (int i = 0; i < int(48000 * seconds); ++i) {
    char b[2];
    qToBigEndian<qint16>(qint16(std::lround(12000 * std::sin(2 * M_PI * 1000 * i / 48000.0))), b);
    s.payload.append(b, 2);
    s.payload.append(b, 2);
  }
  return s;
}

TEST(MediaExportPulseSmoke, TheRightChannelAloneReachesTheSpeakers) {
  const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
  ASSERT_FALSE(pulseaudio.isEmpty() || sox.isEmpty()) << "pulseaudio and sox come with the setup script";
  TempDir dir;
  const QString runtime = dir.path() + QStringLiteral("/pulse");
  ASSERT_TRUE(QDir().mkpath(runtime));
  const QString socket = runtime + QStringLiteral("/native");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), dir.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
  QProcess server;
  server.setProcessEnvironment(env);
  server.start(pulseaudio,
               {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=qrxnull")});
  ASSERT_TRUE(server.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);
  // Qt's PulseAudio back end finds the server through the same variable.
  qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toLocal8Bit());

  ASSERT_TRUE(WriteStreamCache(StreamCachePath(dir.path()), {StereoTone(1.5)}));
  {
    EthernetMediaExportDlg dlg({}, dir.path());
    dlg.show();
    EthernetMediaExportForm& ui = *dlg.form();
    ui.m_pTabWidget->setCurrentIndex(0);
    ui.m_pAudioListWidget->setCurrentRow(0);
    ASSERT_EQ(ui.m_pChannelSelectCombo->itemText(2), QStringLiteral("Channel 2 (R)"));
    ui.m_pChannelSelectCombo->setCurrentIndex(2);

    const QString recording = dir.path() + QStringLiteral("/monitor.wav");
    QProcess recorder;
    recorder.setProcessEnvironment(env);
    recorder.start(sox, {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("pulseaudio"),
                         QStringLiteral("qrxnull.monitor"), recording, QStringLiteral("trim"),
                         QStringLiteral("0"), QStringLiteral("2.5")});
    ASSERT_TRUE(recorder.waitForStarted());
    QTest::mouseClick(ui.m_pAudioPlayBtn, Qt::LeftButton);
    ASSERT_NE(dlg.audio_sink(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.state() == QProcess::NotRunning, 30000);
    EXPECT_EQ(recorder.exitCode(), 0);

    QByteArray out;
    QString error;
    ASSERT_TRUE(ethtest::RunProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import wave,sys,numpy as np\nw=wave.open(sys.argv[1])\n"
             "x=np.frombuffer(w.readframes(w.getnframes()),dtype='<i2').reshape(-1,w.getnchannels())\n"
             "l=x[:,0].astype(float);r=x[:,1].astype(float)\n"
             "s=np.abs(np.fft.rfft(r))\n"
             "print(int(np.abs(l).max()),int(np.sqrt((r*r).mean())),"
             "round(np.argmax(s)*w.getframerate()/len(r)))"),
         recording},
        &out, &error))
        << error.toStdString();
    const QList<QByteArray> fields = out.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 3) << out.toStdString();
    EXPECT_LE(fields[0].toInt(), 2) << "the left channel is silent";
    EXPECT_GT(fields[1].toInt(), 2000) << "the right channel carries the tone";
    EXPECT_NEAR(fields[2].toInt(), 1000, 5);
  }
  // (the QProcess destructor also ends the server when an assertion returns early)
  server.terminate();
  server.waitForFinished(10000);
}

}  // namespace
