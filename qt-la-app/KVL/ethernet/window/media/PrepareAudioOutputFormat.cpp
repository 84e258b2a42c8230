#include "ethernet/window/media/PrepareAudioOutputFormat.h"

#include "ethernet/media/AvtpAudioPcm.h"
#include "ethernet/window/media/MediaAudioDevice.h"

#include <QCoreApplication>
#include <cstring>

namespace {

QByteArray MonoToStereo16(const QByteArray& pcm) {
  const int samples = pcm.size() / 2;
  QByteArray out(samples * 4, Qt::Uninitialized);
  for (int i = 0; i < samples; ++i) {
    std::memcpy(out.data() + 4 * i, pcm.constData() + 2 * i, 2);
    std::memcpy(out.data() + 4 * i + 2, pcm.constData() + 2 * i, 2);
  }
  return out;
}

}  // namespace

bool PrepareAudioOutputFormat(MediaAudioDevice& device, QByteArray& pcm, int32_t& rate, int32_t& channels,
                              int32_t bits, QAudioFormat& format, QString& error) {
  if (bits == 16 && rate != 44100) {
    pcm = ResamplePcm16(pcm, channels, rate, 44100);
    rate = 44100;
  }
  format = QAudioFormat();
  format.setSampleRate(rate);
  format.setChannelCount(channels);
  format.setSampleSize(bits);
  format.setCodec(QStringLiteral("audio/pcm"));
  format.setByteOrder(QAudioFormat::LittleEndian);
  format.setSampleType(QAudioFormat::SignedInt);
  if (!device.HasDefaultDevice()) {
    error =
        QCoreApplication::translate("EthernetMediaExportDlg", "No default audio output device was found.");
    return false;
  }
  if (!device.IsFormatSupported(format)) {
    const QAudioFormat nearest = device.NearestFormat(format);
    if (bits == 16 && nearest.sampleSize() == 16 && nearest.sampleType() == QAudioFormat::SignedInt) {
      if (nearest.sampleRate() > 0 && nearest.sampleRate() != rate) {
        pcm = ResamplePcm16(pcm, channels, rate, nearest.sampleRate());
        rate = nearest.sampleRate();
      }
      if (nearest.channelCount() == 2 && channels == 1) {
        pcm = MonoToStereo16(pcm);
        channels = 2;
      }
    }
    format = nearest;
  }
  return true;
}
