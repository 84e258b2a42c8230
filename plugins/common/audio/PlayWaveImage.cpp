#include "PlayWaveImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace {

// The media player has no blocking play: the loop polls it at this pace.
constexpr int kPollMs = 5;

uint32_t ImageSize(const uint8_t* image) {
  return uint32_t(image[4]) | uint32_t(image[5]) << 8 | uint32_t(image[6]) << 16 | uint32_t(image[7]) << 24;
}

}  // namespace

int32_t PlayWaveImage(const uint8_t* image, const volatile int32_t* stop) {
  if (!image || !QCoreApplication::instance()) return 0;
  const uint64_t size = uint64_t(ImageSize(image)) + 8;
  QTemporaryDir folder;
  if (!folder.isValid()) return 0;
  const QString path = folder.path() + "/ZqAudioTmp.wav";
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return 0;
    if (file.write(reinterpret_cast<const char*>(image), qint64(size)) != qint64(size)) return 0;
  }
  auto stopRequested = [stop] { return stop && *stop != 0; };
  bool played = true;
  {
    QMediaPlayer player;
    player.setMedia(QUrl("file:" + path));
    player.play();
    if (player.state() != QMediaPlayer::StoppedState) {
      for (;;) {
        if (stopRequested()) {
          player.stop();
          break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(kPollMs);
        if (player.state() == QMediaPlayer::StoppedState) {
          if (stopRequested()) player.stop();
          break;
        }
      }
    } else if (stopRequested()) {
      player.stop();
    }
    // Without an output (or a decoder for the file) the player ends in an
    // error rather than by playing the sound through.
    if (player.error() != QMediaPlayer::NoError) played = false;
  }
  QFile::remove(path);
  return played || stopRequested() ? 1 : 0;
}
