#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <cstdint>

// The waveform view of the media export's Audio tab: every channel of one
// stream in its own lane over a time grid, with the play head. Grid and
// waveform are drawn once into a cached pixmap, so the play head can move
// every 50 ms during playback without redrawing the samples. Clicks and
// drags are reported as seek requests; the view zooms with buttons and the
// wheel. Times are whole milliseconds from the start of the stream.
class cAudioWaveformWidget : public QWidget {
  Q_OBJECT

 public:
  explicit cAudioWaveformWidget(QWidget* parent = nullptr);
  ~cAudioWaveformWidget() override;

  // `channels` hold the top 16 bits of every sample.
  void SetChannels(const QVector<QVector<int16_t>>& channels, int32_t sample_rate);
  void SetPosition(int64_t ms);
  // Puts the play head in the middle of the view (the view follows playback).
  void SetPositionCentered(int64_t ms);
  void ZoomIn();
  void ZoomOut();
  void ZoomFit();
  void Reset();

  int64_t duration() const { return duration_; }
  int64_t position() const { return position_; }
  int64_t view_start() const { return view_start_; }
  double ms_per_pixel() const { return ms_per_pixel_; }
  int32_t sample_rate() const { return sample_rate_; }
  int channel_count() const { return channels_.size(); }

  double FitMsPerPixel() const;
  // The spacing of the time grid for the current zoom.
  int64_t GridStep() const;

 signals:
  void sigSeekRequested(qint64 ms);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double FinestMsPerPixel() const;
  int64_t ScrollLimit() const;
  void ClampViewStart();
  void EnsurePositionVisible();
  void SeekToX(int x);
  void RenderPixmap();
  void DrawChannel(QPainter& painter, const QVector<int16_t>& samples, int top, int height);
  void UpdateView(int64_t old_view_start);

  QVector<QVector<int16_t>> channels_;
  int32_t sample_rate_ = 0;
  int64_t duration_ = 0;
  double ms_per_pixel_ = 1.0;
  int64_t view_start_ = 0;
  int64_t position_ = 0;
  QPixmap pixmap_;
  bool dirty_ = true;
};
