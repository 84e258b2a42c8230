#include "pa/framework/cCommonWidgetChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

cCommonWidgetChange::cCommonWidgetChange() : QWidget(nullptr) {}

void cCommonWidgetChange::ConnectChildWidgets(QWidget* rootWidget) {
  root = rootWidget;
  if (!root) return;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const QByteArray kind = w->metaObject()->className();
    if (kind == "QLineEdit") {
      connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this,
              &cCommonWidgetChange::On_WidgetChange);
    } else if (kind == "QRadioButton") {
      connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, this,
              &cCommonWidgetChange::On_WidgetChange);
      w->setFont(font());
    } else if (kind == "QComboBox") {
      auto* box = static_cast<QComboBox*>(w);
      connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
              &cCommonWidgetChange::On_WidgetChange);
      connect(box, &QComboBox::editTextChanged, this, &cCommonWidgetChange::On_WidgetChange);
    } else if (kind == "QCheckBox") {
      connect(static_cast<QCheckBox*>(w), &QCheckBox::stateChanged, this,
              &cCommonWidgetChange::On_WidgetChange);
    } else if (kind == "QSpinBox") {
      connect(static_cast<QSpinBox*>(w), QOverload<int>::of(&QSpinBox::valueChanged), this,
              &cCommonWidgetChange::On_WidgetChange);
    } else if (kind == "QGroupBox") {
      connect(static_cast<QGroupBox*>(w), &QGroupBox::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    }
  }
}

void cCommonWidgetChange::On_WidgetChange() {
  changed = 1;
  changed2 = 1;
}
