#include "pa/i2c/I2CFilterWidget.h"

#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/cI2CFilter.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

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

}  // namespace

I2CFilterWidget::I2CFilterWidget(cI2CFilter* filter) : filter_(filter) {
  setObjectName(QStringLiteral("I2CFilterWidget"));
  resize(313, 414);
  setWindowTitle(QStringLiteral("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_stChkAddr = Place<QLabel>(this, "m_stChkAddr", tr("7-bit Address (Hex): "), 10, 10, 201, 21);
  m_edAddrValue = Place<QLineEdit>(this, "m_edAddrValue", QString(), 80, 40, 171, 31);
  m_CK_Not7BitAddr = Place<QCheckBox>(this, "m_CK_Not7BitAddr", tr("Not"), 10, 40, 61, 31);
  m_stChkAddrEx = Place<QLabel>(this, "m_stChkAddrEx", tr("10-bit Address (Hex): "), 10, 80, 211, 21);
  m_edAddrValueEx = Place<QLineEdit>(this, "m_edAddrValueEx", QString(), 80, 110, 171, 31);
  m_CK_Not10BitAddr = Place<QCheckBox>(this, "m_CK_Not10BitAddr", tr("Not"), 10, 110, 61, 31);
  label = Place<QLabel>(this, "label",
                        tr("Data (Hex, First at most 8 bytes after the Address, e.g., 1A 2B 3C...):"), 10,
                        150, 291, 61);
  label->setWordWrap(true);
  m_CK_NotData = Place<QCheckBox>(this, "m_CK_NotData", tr("Not"), 10, 220, 61, 31);
  m_edDataValue = Place<QLineEdit>(this, "m_edDataValue", QString(), 80, 220, 221, 31);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setGeometry(0, 260, 311, 16);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  m_CK_ACKADDR = Place<QCheckBox>(this, "m_CK_ACKADDR", tr("Address ACKed"), 10, 290, 191, 21);
  m_CK_NACKADDR = Place<QCheckBox>(this, "m_CK_NACKADDR", tr("Address NACKed"), 10, 320, 191, 21);
  m_CK_Read = Place<QCheckBox>(this, "m_CK_Read", tr("Read"), 10, 350, 191, 21);
  m_CK_Write = Place<QCheckBox>(this, "m_CK_Write", tr("Write"), 10, 380, 191, 21);
  ConnectChildWidgets(this);
}

int I2CFilterWidget::QStr2QUI32Buf(const QString& text, qint32 pattern[8]) {
  for (int i = 0; i < 8; ++i) pattern[i] = 0;
  int count = 0;
  for (const QString& part : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (count >= 8) break;
    bool ok = false;
    const uint value = part.toUInt(&ok, 16);
    if (ok && value <= 255) pattern[count++] = qint32(value);
  }
  return count;
}

QString I2CFilterWidget::QUI32Buf2QStr(const qint32 pattern[8], int count) {
  QStringList parts;
  for (int i = 0; i < qMin(count, 8); ++i) parts << QString::number(pattern[i] & 0xFF, 16).toUpper();
  return parts.join(QLatin1Char(' '));
}

void I2CFilterWidget::FilterApply() {
  quint8* r = filter_->Record();
  r[cI2CFilter::kAddressSetAt] = r[cI2CFilter::kTenBitSetAt] = r[cI2CFilter::kPatternSetAt] = 0;
  auto address = [&](QLineEdit* edit, QCheckBox* notBox, int valueAt, int notAt, int setAt) {
    if (edit->text().isEmpty()) return;
    bool ok = false;
    const uint value = edit->text().toUInt(&ok, 16);
    filter_->SetInt(valueAt, ok ? qint32(value & (valueAt == cI2CFilter::kAddressAt ? 0xFF : 0x3FF)) : 0);
    r[setAt] = 1;
    filter_->SetInt(notAt, notBox->isChecked() ? 1 : 0);
    r[cI2CFilter::kOnAt] = 1;
  };
  address(m_edAddrValue, m_CK_Not7BitAddr, cI2CFilter::kAddressAt, cI2CFilter::kAddressNotAt,
          cI2CFilter::kAddressSetAt);
  address(m_edAddrValueEx, m_CK_Not10BitAddr, cI2CFilter::kTenBitAddressAt, cI2CFilter::kTenBitNotAt,
          cI2CFilter::kTenBitSetAt);
  if (!m_edDataValue->text().isEmpty()) {
    qint32 pattern[8];
    const int count = QStr2QUI32Buf(m_edDataValue->text(), pattern);
    for (int i = 0; i < 8; ++i) filter_->SetInt(cI2CFilter::kPatternAt + 4 * i, pattern[i]);
    filter_->SetInt(cI2CFilter::kPatternCountAt, count);
    r[cI2CFilter::kPatternSetAt] = 1;
    filter_->SetInt(cI2CFilter::kPatternNotAt, m_CK_NotData->isChecked() ? 1 : 0);
    r[cI2CFilter::kOnAt] = 1;
  }
  auto box = [&](QCheckBox* check, int at, int value) {
    filter_->SetInt(at, check->isChecked() ? value : 0);
    if (check->isChecked()) r[cI2CFilter::kOnAt] = 1;
  };
  box(m_CK_Write, cI2CFilter::kHideWritesAt, kI2CWrite);
  box(m_CK_Read, cI2CFilter::kHideReadsAt, kI2CRead);
  box(m_CK_ACKADDR, cI2CFilter::kHideAckedAt, 1);
  box(m_CK_NACKADDR, cI2CFilter::kHideNackedAt, 1);
  changed = 0;
}

void I2CFilterWidget::FilterClear() {
  ClearChildWidgets(this);
  filter_->Record()[cI2CFilter::kOnAt] = 0;
  changed = 0;
}

void I2CFilterWidget::FilterUpdate2UI() {
  const quint8* r = filter_->Record();
  if (r[cI2CFilter::kOnAt]) {
    ClearChildWidgets(this);
    if (r[cI2CFilter::kAddressSetAt]) {
      m_edAddrValue->setText(QString::number(filter_->Int(cI2CFilter::kAddressAt), 16).toUpper());
      m_CK_Not7BitAddr->setChecked(filter_->Int(cI2CFilter::kAddressNotAt) != 0);
    }
    if (r[cI2CFilter::kTenBitSetAt]) {
      m_edAddrValueEx->setText(QString::number(filter_->Int(cI2CFilter::kTenBitAddressAt), 16).toUpper());
      m_CK_Not10BitAddr->setChecked(filter_->Int(cI2CFilter::kTenBitNotAt) != 0);
    }
    if (r[cI2CFilter::kPatternSetAt]) {
      qint32 pattern[8];
      for (int i = 0; i < 8; ++i) pattern[i] = filter_->Int(cI2CFilter::kPatternAt + 4 * i);
      m_edDataValue->setText(QUI32Buf2QStr(pattern, filter_->Int(cI2CFilter::kPatternCountAt)));
      m_CK_NotData->setChecked(filter_->Int(cI2CFilter::kPatternNotAt) != 0);
    }
    m_CK_Write->setChecked(filter_->Int(cI2CFilter::kHideWritesAt) == kI2CWrite);
    m_CK_Read->setChecked(filter_->Int(cI2CFilter::kHideReadsAt) == kI2CRead);
    m_CK_ACKADDR->setChecked(filter_->Int(cI2CFilter::kHideAckedAt) != 0);
    m_CK_NACKADDR->setChecked(filter_->Int(cI2CFilter::kHideNackedAt) != 0);
  }
  changed = 0;
}
