#pragma once

#include "ethernet/window/media/MediaAudioSink.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>

class QAudioOutput;

// The media export's output on a real device, through QAudioOutput.
class QtMediaAudioSink : public MediaAudioSink {
  Q_OBJECT

 public:
  QtMediaAudioSink(const QAudioDeviceInfo& device, const QAudioFormat& format, QObject* parent);

  void Start(QIODevice* source) override;
  void Suspend() override;
  void Resume() override;
  void Stop() override;
  QAudio::State State() const override;
  QAudio::Error Error() const override;
  qint64 ProcessedUSecs() const override;

 private:
  QAudioOutput* output_ = nullptr;
};
