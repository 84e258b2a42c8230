#include "widgets/kvlEnvSlider.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

kvlEnvSlider::kvlEnvSlider(QWidget* parent)
    : QWidget(parent), slider_(new QSlider(Qt::Horizontal, this)), label_(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(slider_);
  layout->addWidget(label_);
  connect(slider_, &QSlider::valueChanged, this, &kvlEnvSlider::UpdateSliderValue);
  UpdateSliderValue(0);
}

void kvlEnvSlider::UpdateSliderValue(int) {
  const int value = slider_->value();
  label_->setText(value < 0 ? QCoreApplication::translate("kvlEnvSlider", "Default")
                            : QString::number(value));
}
