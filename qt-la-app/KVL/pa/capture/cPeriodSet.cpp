#include "pa/capture/cPeriodSet.h"

#include "core/ValueFormat.h"
#include "pa/capture/PaCaptureResources.h"
#include "pa/capture/cSetQGraphImg.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QStringList& TimingPictures() {
  static const QStringList pictures = {QStringLiteral(":/image/res/XRN/CMD38_TimingA.png"),
                                       QStringLiteral(":/image/res/XRN/CMD18_TimingA.png"),
                                       QStringLiteral(":/image/res/XRN/CMD25_TimingA.png")};
  return pictures;
}

}  // namespace

cPeriodSet::cPeriodSet(const BusyPeriodSetting& setting, QWidget* parent)
    : QDialog(parent), m_setting(setting) {
  InitPaCaptureResources();
  BuildForm();
  RetranslateUi();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(m_setting.title);
  m_MainTxt->setText(m_setting.mainText);
  m_PeriodValue->setText(QString::number(m_setting.value));
  m_PeriodUnitBtn->setText(UnitText(m_setting.unit));
  m_picture = new cSetQGraphImg(this, m_PeriodView, TimingPictures());
  m_picture->ShowPicture(m_setting.picture);
  QMetaObject::connectSlotsByName(this);
}

QString cPeriodSet::UnitText(int unit) {
  const QString name = TimeUnitName(unit);
  return name.isEmpty() ? TimeUnitName(kMilliseconds) : name;
}

void cPeriodSet::BuildForm() {
  setObjectName(QStringLiteral("cPeriodSet"));
  resize(743, 414);
  auto* layout = new QVBoxLayout(this);
  m_PeriodView = new QGraphicsView(this);
  m_PeriodView->setObjectName(QStringLiteral("m_PeriodView"));
  layout->addWidget(m_PeriodView, 1);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  m_MainTxt = new QLabel(this);
  m_MainTxt->setObjectName(QStringLiteral("m_MainTxt"));
  layout->addWidget(m_MainTxt);
  auto* valueRow = new QHBoxLayout;
  label_2 = new QLabel(this);
  label_2->setObjectName(QStringLiteral("label_2"));
  m_PeriodValue = new QLineEdit(this);
  m_PeriodValue->setObjectName(QStringLiteral("m_PeriodValue"));
  m_PeriodUnitBtn = new QPushButton(this);
  m_PeriodUnitBtn->setObjectName(QStringLiteral("m_PeriodUnitBtn"));
  m_PeriodUnitBtn->setAutoDefault(true);
  valueRow->addWidget(label_2);
  valueRow->addWidget(m_PeriodValue);
  valueRow->addWidget(m_PeriodUnitBtn);
  valueRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addLayout(valueRow);
  auto* line2 = new QFrame(this);
  line2->setObjectName(QStringLiteral("line_2"));
  line2->setFrameShape(QFrame::HLine);
  line2->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line2);
  auto* buttons = new QHBoxLayout;
  bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_DEFAULT.png")), QString(), this);
  bnDefault->setObjectName(QStringLiteral("bnDefault"));
  bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), QString(), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), QString(), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  buttons->addWidget(bnDefault);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  layout->addLayout(buttons);
}

void cPeriodSet::RetranslateUi() {
  setWindowTitle(tr("Dialog"));
  m_MainTxt->setText(tr("CMD38 Busy Period Check"));
  label_2->setText(tr("Check on Busy Period  > "));
  m_PeriodUnitBtn->setText(tr("ms"));
  bnDefault->setText(tr("Default"));
  bnOK->setText(tr("OK"));
  bnCancel->setText(tr("Cancel"));
}

void cPeriodSet::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // The unit is the record's, not a designer text.
    m_PeriodUnitBtn->setText(UnitText(m_setting.unit));
  }
  QDialog::changeEvent(event);
}

void cPeriodSet::on_m_PeriodUnitBtn_clicked() {
  // A unit outside the names (shown as "ms") continues the cycle from "ms".
  if (m_setting.unit < 0 || m_setting.unit > 4) m_setting.unit = kMilliseconds;
  m_setting.unit = m_setting.unit == 4 ? 2 : m_setting.unit + 1;
  m_PeriodUnitBtn->setText(UnitText(m_setting.unit));
}

void cPeriodSet::on_bnDefault_clicked() {
  const bool validUnit = m_setting.defaultUnit >= 0 && m_setting.defaultUnit <= 4;
  m_setting.unit = validUnit ? m_setting.defaultUnit : kMilliseconds;
  m_PeriodValue->setText(QString::number(m_setting.defaultValue));
  m_PeriodUnitBtn->setText(UnitText(m_setting.unit));
}

void cPeriodSet::on_bnOK_clicked() {
  bool ok = false;
  const int value = m_PeriodValue->text().trimmed().toInt(&ok, 10);
  m_setting.value = ok ? value : 0;
  accept();
}

void cPeriodSet::on_bnCancel_clicked() { reject(); }
