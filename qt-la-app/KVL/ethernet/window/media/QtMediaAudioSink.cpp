#include "ethernet/window/media/QtMediaAudioSink.h"

#include <QAudioOutput>

QtMediaAudioSink::QtMediaAudioSink(const QAudioDeviceInfo& device, const QAudioFormat& format,
                                   QObject* parent)
    : MediaAudioSink(parent), output_(new QAudioOutput(device, format, this)) {
  connect(output_, &QAudioOutput::stateChanged, this, &MediaAudioSink::StateChanged);
}

void QtMediaAudioSink::Start(QIODevice* source) { output_->start(source); }
void QtMediaAudioSink::Suspend() { output_->suspend(); }
void QtMediaAudioSink::Resume() { output_->resume(); }
void QtMediaAudioSink::Stop() { output_->stop(); }
QAudio::State QtMediaAudioSink::State() const { return output_->state(); }
QAudio::Error QtMediaAudioSink::Error() const { return output_->error(); }
qint64 QtMediaAudioSink::ProcessedUSecs() const { return output_->processedUSecs(); }
