#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// Options editor of a slider row: the slider and, beside it, its value
// ("Default" for the negative values that mean the program's own choice).
class kvlEnvSlider : public QWidget {
  Q_OBJECT
 public:
  explicit kvlEnvSlider(QWidget* parent = nullptr);

  QSlider* slider() const { return slider_; }
  QLabel* label() const { return label_; }

 public slots:
  // The argument is ignored: the label follows the slider's current value.
  void UpdateSliderValue(int);

 private:
  QSlider* slider_;
  QLabel* label_;
};
