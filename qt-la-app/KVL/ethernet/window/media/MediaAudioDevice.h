#pragma once

#include <QAudioFormat>

class MediaAudioSink;
class QObject;

// The default audio output device as the media export sees it: whether
// there is one, which formats it takes, and a new output on it.
class MediaAudioDevice {
 public:
  virtual ~MediaAudioDevice() = default;

  virtual bool HasDefaultDevice() const = 0;
  virtual bool IsFormatSupported(const QAudioFormat& format) const = 0;
  virtual QAudioFormat NearestFormat(const QAudioFormat& format) const = 0;
  virtual MediaAudioSink* CreateSink(const QAudioFormat& format, QObject* parent) = 0;
};
