#pragma once

#include "ethernet/window/media/MediaAudioDevice.h"

// The system's default audio output device, through Qt Multimedia.
class QtMediaAudioDevice : public MediaAudioDevice {
 public:
  bool HasDefaultDevice() const override;
  bool IsFormatSupported(const QAudioFormat& format) const override;
  QAudioFormat NearestFormat(const QAudioFormat& format) const override;
  MediaAudioSink* CreateSink(const QAudioFormat& format, QObject* parent) override;
};
