#include "pa/capture/PaThresDlg_D.h"

#include "widgets/WidgetResources.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>

#include <algorithm>

PaThresDlg_D::PaThresDlg_D(int codedValue, QWidget* parent)
    : QDialog(parent), m_value(codedValue <= kCodeBase ? kCodeBase + kDefaultSetting : codedValue) {
  InitWidgetResources();
  BuildForm();
  RetranslateUi();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // A coded value beyond the DAC's 8 bits shows at the end of the slider.
  const int setting = std::min(m_value - kCodeBase, 255);
  horizontalSlider->setValue(setting);
  progressBar->setValue(setting);
  progressBar->setFormat(QString::number(setting));
  QMetaObject::connectSlotsByName(this);
}

void PaThresDlg_D::BuildForm() {
  setObjectName(QStringLiteral("PaThresDlg_D"));
  resize(401, 109);
  setFixedSize(401, 109);
  auto* grid = new QGridLayout(this);
  lbThres = new QLabel(this);
  lbThres->setObjectName(QStringLiteral("lbThres"));
  lbThres->setFont(QFont(QStringLiteral("Arial"), 10));
  lbThres->setMinimumWidth(81);
  grid->addWidget(lbThres, 0, 0);
  grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setMinimumSize(226, 23);
  progressBar->setRange(0, 255);
  grid->addWidget(progressBar, 0, 2);
  grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0, 1, 2);
  horizontalSlider = new QSlider(Qt::Horizontal, this);
  horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
  horizontalSlider->setRange(0, 255);
  horizontalSlider->setSingleStep(1);
  horizontalSlider->setMinimumHeight(13);
  grid->addWidget(horizontalSlider, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  pbOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), QString(), this);
  pbOK->setObjectName(QStringLiteral("pbOK"));
  pbCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), QString(), this);
  pbCancel->setObjectName(QStringLiteral("pbCancel"));
  for (QPushButton* button : {pbOK, pbCancel}) {
    button->setMinimumSize(81, 21);
    button->setFont(QFont(QStringLiteral("Arial")));
    buttons->addWidget(button);
  }
  grid->addLayout(buttons, 2, 0, 1, 3);
}

void PaThresDlg_D::RetranslateUi() {
  setWindowTitle(tr("Threshold Settings"));
  lbThres->setText(tr("DAC value"));
  pbOK->setText(tr("OK"));
  pbCancel->setText(tr("Cancel"));
}

void PaThresDlg_D::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void PaThresDlg_D::on_horizontalSlider_valueChanged(int value) {
  progressBar->setValue(value);
  progressBar->setFormat(QString::number(value));
}

void PaThresDlg_D::on_pbOK_clicked() {
  m_value = horizontalSlider->value() + kCodeBase;
  accept();
}

void PaThresDlg_D::on_pbCancel_clicked() { reject(); }
