#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

// The chart of the report's "I/O Graph" page: one value per interval drawn
// as a line over a grid, a red mark above every interval with a warning or
// an error, and a click that names the interval under the pointer. It
// draws only what it is given; the window computes the series.
class EthRptIoGraphWidget : public QWidget {
  Q_OBJECT
 public:
  explicit EthRptIoGraphWidget(QWidget* parent = nullptr);

  // An interval that is not positive is taken as 1 s.
  void SetSeries(const QVector<double>& values, const QVector<int>& marks, double interval_seconds,
                 const QString& y_label);
  void Clear();

  const QVector<double>& Values() const { return values_; }
  double IntervalSeconds() const { return interval_; }
  // The plot rectangle for the widget's current size.
  QRect PlotArea() const;

 signals:
  void sigIntervalClicked(int interval);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QVector<double> values_;
  QVector<int> marks_;
  double interval_ = 1.0;
  QString y_label_;
};

// A step of 1, 2 or 5 times a power of ten that divides the range into
// about the given number of parts; 1 for an empty range.
double NiceStep(double range, int divisions);
