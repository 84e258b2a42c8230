#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

// Popup with one threshold slider for each of the first two pods (channels
// 0..7 and 8..15). Slider positions map linearly onto values, capped at the
// largest allowed one; the panel hides itself when it loses the focus.
class LaPopupScrollBar : public QWidget {
  Q_OBJECT
 public:
  explicit LaPopupScrollBar(QWidget* parent = nullptr);

  // value = min(dbMax, position x dbStep + dbOffset); iPrecision significant
  // digits (0: shown as an integer) put into strFormat ("%1" style).
  void SetValueMapping(double dbMax, double dbOffset, double dbStep, int iPrecision,
                       const QString& strFormat);
  double SliderValue1() const;
  double SliderValue2() const;
  void SetSecondPodVisible(bool fVisible);
  QString FormatValue(double dbValue) const;
  double MapPosition(int iPosition) const;

  QString UnitText;  // kept for the tool bar

 signals:
  void sig_sliderMoved();

 public slots:
  void on_slSlider_sliderMoved(int position);
  void on_slSlider_valueChanged(int value);
  void on_slSlider2_sliderMoved(int position);
  void on_slSlider2_valueChanged(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowValue(QLineEdit* edit, int position);
  void ApplyRoundedMask();

  double dbMax = 5000;
  double dbOffset = 0;
  double dbStep = 10;
  int iPrecision = 0;
  QString strFormat = QStringLiteral("%1");

  QLabel* labelPod1;
  QSlider* slSlider;
  QLineEdit* edValue;
  QLabel* lbUnit;
  QLabel* labelPod2;
  QSlider* slSlider2;
  QLineEdit* edValue2;
  QLabel* lbUnit2;
  QLabel* label;
  QLabel* label_2;
};
