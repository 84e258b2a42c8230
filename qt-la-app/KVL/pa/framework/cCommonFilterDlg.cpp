#include "pa/framework/cCommonFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

void cCommonFilterDlg::ClearChildWidgets(QWidget* rootWidget) {
  root = rootWidget;
  if (!root) return;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const QByteArray kind = w->metaObject()->className();
    if (kind == "QLineEdit")
      static_cast<QLineEdit*>(w)->clear();
    else if (kind == "QRadioButton" || kind == "QCheckBox")
      static_cast<QAbstractButton*>(w)->setChecked(false);
    else if (kind == "QComboBox")
      static_cast<QComboBox*>(w)->setCurrentIndex(0);
    else if (kind == "QGroupBox")
      static_cast<QGroupBox*>(w)->setChecked(false);
  }
}
