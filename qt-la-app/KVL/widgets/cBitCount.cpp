#include "widgets/cBitCount.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include "widgets/WidgetResources.h"

namespace {

template <typename W>
W* Place(QWidget* parent, const char* name, const QRect& geometry) {
  W* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

}  // namespace

cBitCount::cBitCount(QWidget* parent) : QDialog(parent) {
  InitWidgetResources();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setObjectName(QStringLiteral("cBitCount"));
  resize(322, 212);
  m_NameTxt = Place<QLabel>(this, "m_NameTxt", QRect(20, 25, 91, 16));
  m_Name = Place<QLineEdit>(this, "m_Name", QRect(120, 20, 101, 31));
  m_Name->setFont(QFont(QStringLiteral("Arial"), 10));
  m_BitCntTxt = Place<QLabel>(this, "m_BitCntTxt", QRect(20, 60, 91, 16));
  m_BitCnt = Place<QSpinBox>(this, "m_BitCnt", QRect(120, 60, 51, 22));
  m_BitCnt->setRange(1, 16);
  groupBox = Place<QGroupBox>(this, "groupBox", QRect(20, 90, 281, 61));
  m_Preview = Place<QLabel>(groupBox, "m_Preview", QRect(10, 23, 261, 31));
  okButton = Place<QPushButton>(this, "okButton", QRect(110, 170, 93, 31));
  okButton->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")));
  CancelButton = Place<QPushButton>(this, "CancelButton", QRect(210, 170, 93, 31));
  CancelButton->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")));
  RetranslateUi();
  QMetaObject::connectSlotsByName(this);
  RefreshPreview();
}

void cBitCount::RetranslateUi() {
  setWindowTitle(tr("Bit Count Settings"));
  m_NameTxt->setText(tr("Name"));
  m_BitCntTxt->setText(tr("Bit Count"));
  groupBox->setTitle(tr("Preview"));
  m_Preview->setText(tr("TextLabel"));
  okButton->setText(tr("OK"));
  CancelButton->setText(tr("Cancel"));
}

void cBitCount::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    RefreshPreview();
  }
  QDialog::changeEvent(event);
}

void cBitCount::SetBitCount(int count) {
  m_BitCnt->setValue(count);
  RefreshPreview();
}

int cBitCount::BitCount() const { return m_BitCnt->value(); }

void cBitCount::SetName(const QString& name) {
  m_Name->setText(name);
  RefreshPreview();
}

QString cBitCount::Name() const { return m_Name->text(); }
void cBitCount::SetNameCaption(const QString& caption) { m_NameTxt->setText(caption); }
void cBitCount::SetBitCountCaption(const QString& caption) { m_BitCntTxt->setText(caption); }
QString cBitCount::PreviewText() const { return m_Preview->text(); }

void cBitCount::on_okButton_clicked() { accept(); }
void cBitCount::on_CancelButton_clicked() { close(); }
void cBitCount::on_m_BitCnt_valueChanged(int) { RefreshPreview(); }
void cBitCount::on_m_Name_textChanged(const QString&) { RefreshPreview(); }

void cBitCount::RefreshPreview() {
  const QString name = m_Name->text();
  QString preview;
  if (!name.isEmpty()) {
    const QChar letter = QChar::fromLatin1(name.toLatin1().at(0));
    const int count = m_BitCnt->value();
    for (int i = 0; i < count; ++i) preview += QStringLiteral("%1%2  ").arg(letter).arg(count - 1 - i);
  }
  m_Preview->setText(preview);
}
