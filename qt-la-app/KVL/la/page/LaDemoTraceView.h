#pragma once

#include <QByteArray>
#include <QWidget>

// The logic-analyzer page's plain trace view: one row per channel of a
// byte-per-sample capture, drawn from the first samples that fit the width.
// It stands where the waveform area will be shown.
class LaDemoTraceView : public QWidget {
  Q_OBJECT
 public:
  explicit LaDemoTraceView(QWidget* parent = nullptr);

  // samples: one byte per sample, bit c = channel c.
  void SetSamples(const QByteArray& samples, int channelCount, qint64 totalSamples);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QByteArray samples_;
  int channelCount_ = 8;
  qint64 totalSamples_ = 0;
};
