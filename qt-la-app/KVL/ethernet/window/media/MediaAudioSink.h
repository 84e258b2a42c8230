#pragma once

#include <QAudio>
#include <QObject>

class QIODevice;

// One audio output of the media export, playing little-endian signed PCM
// from a buffer: QAudioOutput in the program, a fake with its own clock in
// the tests (there is no sound device on a build machine).
class MediaAudioSink : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~MediaAudioSink() override = default;

  virtual void Start(QIODevice* source) = 0;
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  virtual QAudio::State State() const = 0;
  virtual QAudio::Error Error() const = 0;
  // Microseconds of audio played since Start.
  virtual qint64 ProcessedUSecs() const = 0;

 signals:
  void StateChanged(QAudio::State state);
};
