#include "ethernet/window/media/QtMediaAudioDevice.h"

#include "ethernet/window/media/QtMediaAudioSink.h"

#include <QAudioDeviceInfo>

bool QtMediaAudioDevice::HasDefaultDevice() const {
  return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}

bool QtMediaAudioDevice::IsFormatSupported(const QAudioFormat& format) const {
  return QAudioDeviceInfo::defaultOutputDevice().isFormatSupported(format);
}

QAudioFormat QtMediaAudioDevice::NearestFormat(const QAudioFormat& format) const {
  return QAudioDeviceInfo::defaultOutputDevice().nearestFormat(format);
}

MediaAudioSink* QtMediaAudioDevice::CreateSink(const QAudioFormat& format, QObject* parent) {
  return new QtMediaAudioSink(QAudioDeviceInfo::defaultOutputDevice(), format, parent);
}
