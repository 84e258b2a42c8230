#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The animated ring of lines shown while the program waits: one leading line
// in the full colour, followed by a trail that fades to a minimum opacity.
// It does not place itself; its owner sets its position.
class QtWaitingSpinner : public QWidget {
  Q_OBJECT

 public:
  explicit QtWaitingSpinner(QWidget* parent = nullptr);

  void SetColor(const QColor& color);
  void SetRoundness(double percent);  // bounded to 0..100
  void SetMinimumTrailOpacity(double percent);
  void SetTrailFadePercentage(double percent);
  void SetRevolutionsPerSecond(int revolutions);
  void SetLineCount(int lines);
  void SetLineLength(int pixels);
  void SetLineWidth(int pixels);
  void SetInnerRadius(int pixels);

  QColor Color() const { return m_color; }
  double Roundness() const { return m_roundness; }
  int LineCount() const { return m_lines; }
  int Interval() const;
  bool IsSpinning() const { return m_spinning; }
  int Counter() const { return m_counter; }
  // Colour of the line at distance k behind the leading line.
  QColor LineColor(int distance) const;

 public slots:
  void start();
  void stop();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void rotate();

 private:
  void UpdateSize();
  void UpdateTimer();

  QColor m_color = Qt::black;
  double m_roundness = 70.0;
  double m_minimumTrailOpacity = 15.0;
  double m_trailFadePercentage = 70.0;
  int m_revolutionsPerSecond = 1;
  int m_lines = 12;
  int m_lineLength = 15;
  int m_lineWidth = 5;
  int m_innerRadius = 10;
  QTimer* m_timer;
  int m_counter = 0;
  bool m_spinning = false;
};
