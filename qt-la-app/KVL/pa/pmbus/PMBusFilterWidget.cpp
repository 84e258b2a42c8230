#include "pa/pmbus/PMBusFilterWidget.h"

#include "pa/i2c/I2CBusTables.h"
#include "pa/pmbus/cPMBusFilter.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <type_traits>

namespace {

template <typename T>
T* Place(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  if constexpr (!std::is_same_v<T, QLineEdit>) {
    widget->setText(text);
    widget->setFont(QFont(QStringLiteral("Arial"), 10));
  }
  widget->setGeometry(x, y, w, h);
  return widget;
}

// A hexadecimal entry of at most two digits; anything else reads as 0.
int HexByte(const QString& text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok, 16);
  return ok ? int(value & 0xFF) : 0;
}

}  // namespace

PMBusFilterWidget::PMBusFilterWidget(cPMBusFilter* filter) : filter_(filter) {
  setObjectName(QStringLiteral("PMBusFilterWidget"));
  resize(244, 356);
  setWindowTitle(tr("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_stChkAddr = Place<QLabel>(this, "m_stChkAddr", tr("7-bit Address (Hex): "), 10, 0, 191, 31);
  m_CK_Not7BitAddr = Place<QCheckBox>(this, "m_CK_Not7BitAddr", tr("Not"), 10, 40, 61, 21);
  m_edAddrValue = Place<QLineEdit>(this, "m_edAddrValue", QString(), 90, 40, 141, 31);
  label = Place<QLabel>(this, "label", tr("Command (Hex):"), 10, 80, 171, 21);
  m_CK_NotCmdValue = Place<QCheckBox>(this, "m_CK_NotCmdValue", tr("Not"), 10, 110, 61, 31);
  m_edCmdValue = Place<QLineEdit>(this, "m_edCmdValue", QString(), 90, 110, 141, 31);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setGeometry(0, 150, 281, 16);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  m_CK_VAILDPEC = Place<QCheckBox>(this, "m_CK_VAILDPEC", tr("Valid PEC"), 10, 180, 151, 16);
  m_CK_INVAILDPEC = Place<QCheckBox>(this, "m_CK_INVAILDPEC", tr("Invalid PEC"), 10, 210, 151, 16);
  m_CK_ACKADDR = Place<QCheckBox>(this, "m_CK_ACKADDR", tr("Address ACKed"), 10, 240, 191, 16);
  m_CK_NACKADDR = Place<QCheckBox>(this, "m_CK_NACKADDR", tr("Address NACKed"), 10, 270, 191, 16);
  m_CK_Read = Place<QCheckBox>(this, "m_CK_Read", tr("Read"), 10, 300, 191, 16);
  m_CK_Write = Place<QCheckBox>(this, "m_CK_Write", tr("Write"), 10, 330, 191, 16);
  ConnectChildWidgets(this);
}

void PMBusFilterWidget::FilterApply() {
  using F = cPMBusFilter;
  quint8* r = filter_->Record();
  r[F::kAddressSetAt] = r[F::kCommandSetAt] = 0;
  if (!m_edAddrValue->text().isEmpty()) {
    filter_->SetInt(F::kAddressAt, HexByte(m_edAddrValue->text()));
    r[F::kAddressSetAt] = 1;
    filter_->SetInt(F::kAddressNotAt, m_CK_Not7BitAddr->isChecked() ? 1 : 0);
    r[F::kOnAt] = 1;
  }
  if (!m_edCmdValue->text().isEmpty()) {
    filter_->SetInt(F::kCommandAt, HexByte(m_edCmdValue->text()));
    r[F::kCommandSetAt] = 1;
    filter_->SetInt(F::kCommandNotAt, m_CK_NotCmdValue->isChecked() ? 1 : 0);
    r[F::kOnAt] = 1;
  }
  filter_->SetInt(F::kHideWritesAt, 0);
  filter_->SetInt(F::kHideReadsAt, 0);
  auto box = [&](QCheckBox* check, int at) {
    r[at] = check->isChecked() ? 1 : 0;
    if (check->isChecked()) r[F::kOnAt] = 1;
  };
  box(m_CK_VAILDPEC, F::kHideValidPecAt);
  box(m_CK_INVAILDPEC, F::kHideInvalidPecAt);
  box(m_CK_ACKADDR, F::kHideAckedAt);
  box(m_CK_NACKADDR, F::kHideNackedAt);
  if (m_CK_Read->isChecked()) {
    filter_->SetInt(F::kHideReadsAt, kI2CRead);
    r[F::kOnAt] = 1;
  }
  if (m_CK_Write->isChecked()) {
    filter_->SetInt(F::kHideWritesAt, kI2CWrite);
    r[F::kOnAt] = 1;
  }
  changed = 0;
}

void PMBusFilterWidget::FilterClear() {
  ClearChildWidgets(this);
  filter_->SetInt(cPMBusFilter::kOnAt, 0);
  changed = 0;
}

void PMBusFilterWidget::FilterUpdate2UI() {
  using F = cPMBusFilter;
  const quint8* r = filter_->Record();
  if (filter_->Int(F::kOnAt)) {
    ClearChildWidgets(this);
    if (r[F::kAddressSetAt]) {
      m_CK_Not7BitAddr->setChecked(filter_->Int(F::kAddressNotAt) != 0);
      m_edAddrValue->setText(QStringLiteral("%1").arg(filter_->Int(F::kAddressAt) & 0xFF, 0, 16).toUpper());
    }
    if (r[F::kCommandSetAt]) {
      m_CK_NotCmdValue->setChecked(filter_->Int(F::kCommandNotAt) != 0);
      m_edCmdValue->setText(QStringLiteral("%1").arg(filter_->Int(F::kCommandAt) & 0xFF, 0, 16).toUpper());
    }
    m_CK_Write->setChecked(filter_->Int(F::kHideWritesAt) == kI2CWrite);
    m_CK_Read->setChecked(filter_->Int(F::kHideReadsAt) == kI2CRead);
    m_CK_VAILDPEC->setChecked(r[F::kHideValidPecAt] != 0);
    m_CK_INVAILDPEC->setChecked(r[F::kHideInvalidPecAt] != 0);
    m_CK_ACKADDR->setChecked(r[F::kHideAckedAt] != 0);
    m_CK_NACKADDR->setChecked(r[F::kHideNackedAt] != 0);
  }
  changed = 0;
}
