#pragma once
// An audio output for the media export tests: no sound device, a clock the
// test moves, states the test drives, and a chosen nearest format.
#include "ethernet/window/media/MediaAudioDevice.h"
#include "ethernet/window/media/MediaAudioSink.h"

#include <QIODevice>
#include <QPointer>

#include <functional>

class FakeMediaAudioSink : public MediaAudioSink {
 public:
  FakeMediaAudioSink(const QAudioFormat& format, QAudio::Error start_error, QObject* parent)
      : MediaAudioSink(parent), format_(format), start_error_(start_error) {}

  void Start(QIODevice* source) override {
    source_ = source;
    start_offset_ = source->pos();
    if (start_error_ != QAudio::NoError) {
      error_ = start_error_;
      SetState(QAudio::StoppedState);
      return;
    }
    SetState(QAudio::ActiveState);
  }
  void Suspend() override { SetState(QAudio::SuspendedState); }
  void Resume() override { SetState(QAudio::ActiveState); }
  void Stop() override { SetState(QAudio::StoppedState); }
  QAudio::State State() const override { return state_; }
  QAudio::Error Error() const override { return error_; }
  qint64 ProcessedUSecs() const override { return processed_us_; }

  void Advance(qint64 us) { processed_us_ += us; }
  void PlayToEnd() { SetState(QAudio::IdleState); }
  const QAudioFormat& format() const { return format_; }
  qint64 start_offset() const { return start_offset_; }
  QIODevice* source() const { return source_; }

 private:
  void SetState(QAudio::State state) {
    if (state_ == state) return;
    state_ = state;
    emit StateChanged(state);
  }

  QAudioFormat format_;
  QAudio::Error start_error_;
  QAudio::Error error_ = QAudio::NoError;
  QAudio::State state_ = QAudio::StoppedState;
  QIODevice* source_ = nullptr;
  qint64 start_offset_ = 0;
  qint64 processed_us_ = 0;
};

class FakeMediaAudioDevice : public MediaAudioDevice {
 public:
  bool HasDefaultDevice() const override { return has_device; }
  bool IsFormatSupported(const QAudioFormat& format) const override { return !supports || supports(format); }
  QAudioFormat NearestFormat(const QAudioFormat&) const override { return nearest; }
  MediaAudioSink* CreateSink(const QAudioFormat& format, QObject* parent) override {
    auto* sink = new FakeMediaAudioSink(format, start_error, parent);
    last = sink;
    ++created;
    return sink;
  }

  bool has_device = true;
  std::function<bool(const QAudioFormat&)> supports;  // none: every format
  QAudioFormat nearest;
  QAudio::Error start_error = QAudio::NoError;
  QPointer<FakeMediaAudioSink> last;
  int created = 0;
};
