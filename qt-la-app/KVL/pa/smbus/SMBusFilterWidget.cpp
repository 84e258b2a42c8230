#include "pa/smbus/SMBusFilterWidget.h"

#include "ethernet/report/HexByteText.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/smbus/cSMBusFilter.h"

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
  if constexpr (!std::is_same_v<T, QLineEdit>) widget->setText(text);
  widget->setGeometry(x, y, w, h);
  widget->setFont(QFont(QStringLiteral("Arial"), 10));
  return widget;
}

void Line(QWidget* parent, const char* name, int y) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setGeometry(0, y, 331, 16);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
}

}  // namespace

SMBusFilterWidget::SMBusFilterWidget(cSMBusFilter* filter) : filter_(filter) {
  setObjectName(QStringLiteral("SMBusFilterWidget"));
  resize(347, 438);
  setWindowTitle(QStringLiteral("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_stChkAddr = Place<QLabel>(this, "m_stChkAddr", tr("7-bit Address (Hex): "), 10, 10, 191, 21);
  m_CK_Not7BitAddr = Place<QCheckBox>(this, "m_CK_Not7BitAddr", tr("Not"), 10, 40, 61, 31);
  m_edAddrValue = Place<QLineEdit>(this, "m_edAddrValue", QString(), 90, 40, 141, 31);
  Line(this, "line", 80);
  label = Place<QLabel>(this, "label",
                        tr("Command (Hex, the limited amount is 8, separate each value with a blank space)"),
                        10, 100, 321, 41);
  label->setWordWrap(true);
  m_CK_NotCmdValue = Place<QCheckBox>(this, "m_CK_NotCmdValue", tr("Not"), 10, 150, 61, 31);
  m_edCmdValue = Place<QLineEdit>(this, "m_edCmdValue", QString(), 90, 150, 211, 31);
  Line(this, "line_2", 190);
  m_CK_NotSPD = Place<QCheckBox>(this, "m_CK_NotSPD", tr("Not SPD devices"), 10, 220, 191, 16);
  m_CK_VAILDPEC = Place<QCheckBox>(this, "m_CK_VAILDPEC", tr("Valid PEC"), 10, 250, 151, 16);
  m_CK_INVAILDPEC = Place<QCheckBox>(this, "m_CK_INVAILDPEC", tr("Invalid PEC"), 10, 280, 151, 16);
  m_CK_ACKADDR = Place<QCheckBox>(this, "m_CK_ACKADDR", tr("Address ACKed"), 10, 310, 191, 16);
  m_CK_NACKADDR = Place<QCheckBox>(this, "m_CK_NACKADDR", tr("Address NACKed"), 10, 340, 191, 16);
  m_CK_Read = Place<QCheckBox>(this, "m_CK_Read", tr("Read"), 10, 370, 191, 16);
  m_CK_Write = Place<QCheckBox>(this, "m_CK_Write", tr("Write"), 10, 400, 191, 16);
  ConnectChildWidgets(this);
}

void SMBusFilterWidget::FilterApply() {
  using F = cSMBusFilter;
  quint8* r = filter_->Record();
  r[F::kAddressSetAt] = r[F::kCommandSetAt] = 0;
  if (!m_edAddrValue->text().isEmpty()) {
    bool ok = false;
    const uint value = m_edAddrValue->text().toUInt(&ok, 16);
    filter_->SetInt(F::kAddressAt, ok ? qint32(value & 0xFF) : 0);
    r[F::kAddressSetAt] = 1;
    filter_->SetInt(F::kAddressNotAt, m_CK_Not7BitAddr->isChecked() ? 1 : 0);
    r[F::kOnAt] = 1;
  }
  if (!m_edCmdValue->text().isEmpty()) {
    int values[F::kMaxCommands] = {};
    int count = 0;
    ParseHexByteList(m_edCmdValue->text(), values, &count);
    for (int i = 0; i < F::kMaxCommands; ++i) filter_->SetInt(F::kCommandsAt + 4 * i, values[i]);
    filter_->SetInt(F::kCommandCountAt, count);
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
  box(m_CK_NotSPD, F::kSpdOnlyAt);
  box(m_CK_VAILDPEC, F::kHideValidPecAt);
  box(m_CK_INVAILDPEC, F::kHideInvalidPecAt);
  box(m_CK_ACKADDR, F::kHideAckedAt);
  box(m_CK_NACKADDR, F::kHideNackedAt);
  if (m_CK_Write->isChecked()) {
    filter_->SetInt(F::kHideWritesAt, kI2CWrite);
    r[F::kOnAt] = 1;
  }
  if (m_CK_Read->isChecked()) {
    filter_->SetInt(F::kHideReadsAt, kI2CRead);
    r[F::kOnAt] = 1;
  }
  changed = 0;
}

void SMBusFilterWidget::FilterClear() {
  ClearChildWidgets(this);
  filter_->Record()[cSMBusFilter::kOnAt] = 0;
  changed = 0;
}

void SMBusFilterWidget::FilterUpdate2UI() {
  using F = cSMBusFilter;
  const quint8* r = filter_->Record();
  if (r[F::kOnAt]) {
    ClearChildWidgets(this);
    if (r[F::kAddressSetAt]) {
      m_CK_Not7BitAddr->setChecked(filter_->Int(F::kAddressNotAt) != 0);
      m_edAddrValue->setText(QString::number(filter_->Int(F::kAddressAt) & 0xFF, 16).toUpper());
    }
    if (r[F::kCommandSetAt]) {
      m_CK_NotCmdValue->setChecked(filter_->Int(F::kCommandNotAt) != 0);
      int values[F::kMaxCommands];
      for (int i = 0; i < F::kMaxCommands; ++i) values[i] = filter_->Int(F::kCommandsAt + 4 * i);
      m_edCmdValue->setText(FormatHexByteList(values, filter_->Int(F::kCommandCountAt)));
    }
    m_CK_Write->setChecked(filter_->Int(F::kHideWritesAt) == kI2CWrite);
    m_CK_Read->setChecked(filter_->Int(F::kHideReadsAt) == kI2CRead);
    m_CK_NotSPD->setChecked(r[F::kSpdOnlyAt] != 0);
    m_CK_VAILDPEC->setChecked(r[F::kHideValidPecAt] != 0);
    m_CK_INVAILDPEC->setChecked(r[F::kHideInvalidPecAt] != 0);
    m_CK_ACKADDR->setChecked(r[F::kHideAckedAt] != 0);
    m_CK_NACKADDR->setChecked(r[F::kHideNackedAt] != 0);
  }
  changed = 0;
}
