#include "trigger/i2c/I2C_TrigObjWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "trigger/i2c/I2C_TrigObj.h"
#include "trigger/pattern/PatternField.h"
#include "trigger/widgets/cEditValueChecker.h"

namespace {

QComboBox* AckCombo(QWidget* parent, const QString& name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems({"---", QObject::tr("ACK"), QObject::tr("NACK")});
  return c;
}

}  // namespace

I2C_TrigObjWidget::I2C_TrigObjWidget(I2C_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("I2C_TrigObjWidget");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFixedWidth(257);
  auto* top = new QVBoxLayout(this);

  gbAddress = new QGroupBox(tr("Address"), this);
  gbAddress->setObjectName("gbAddress");
  auto* ag = new QGridLayout(gbAddress);
  ag->addWidget(new QLabel(tr("Mode"), gbAddress), 0, 0);
  cbAddressMode = new QComboBox(gbAddress);
  cbAddressMode->setObjectName("cbAddressMode");
  ag->addWidget(cbAddressMode, 0, 1, 1, 2);
  ag->addWidget(new QLabel(tr("Value"), gbAddress), 1, 0);
  edAddr_Value = new QLineEdit(gbAddress);
  edAddr_Value->setObjectName("edAddr_Value");
  edAddr_Value->setAlignment(Qt::AlignRight);
  ag->addWidget(edAddr_Value, 1, 1);
  bnAddrEqu = new QToolButton(gbAddress);
  bnAddrEqu->setObjectName("bnAddrEqu");
  ag->addWidget(bnAddrEqu, 1, 2);
  ag->addWidget(new QLabel(tr("R/W"), gbAddress), 2, 0);
  cbAddr_RW = new QComboBox(gbAddress);
  cbAddr_RW->setObjectName("cbAddr_RW");
  ag->addWidget(cbAddr_RW, 2, 1, 1, 2);
  ag->addWidget(new QLabel(tr("ACK"), gbAddress), 3, 0);
  cbAddr_ACK = AckCombo(gbAddress, "cbAddr_ACK");
  ag->addWidget(cbAddr_ACK, 3, 1, 1, 2);
  top->addWidget(gbAddress);

  gbData = new QGroupBox(tr("Data"), this);
  gbData->setObjectName("gbData");
  auto* dg = new QGridLayout(gbData);
  raFixOfs = new QRadioButton(tr("Fixed Offset"), gbData);
  raFixOfs->setObjectName("raFixOfs");
  spOffset = new QSpinBox(gbData);
  spOffset->setObjectName("spOffset");
  lbOffset = new QLabel(tr("Byte(s)"), gbData);
  lbOffset->setObjectName("lbOffset");
  raAnyPos = new QRadioButton(tr("Any Offset"), gbData);
  raAnyPos->setObjectName("raAnyPos");
  dg->addWidget(raFixOfs, 0, 0);
  dg->addWidget(spOffset, 0, 1);
  dg->addWidget(lbOffset, 0, 2);
  dg->addWidget(raAnyPos, 1, 0, 1, 3);
  dg->addWidget(new QLabel(tr("Value"), gbData), 2, 0);
  bnDataEqu = new QToolButton(gbData);
  bnDataEqu->setObjectName("bnDataEqu");
  dg->addWidget(bnDataEqu, 2, 2);
  for (int k = 0; k < 4; ++k) {
    edData_Value[k] = new QLineEdit(gbData);
    edData_Value[k]->setObjectName(QString("edData_Value%1").arg(k + 1));
    edData_Value[k]->setAlignment(Qt::AlignRight);
    cbData_ACK[k] = AckCombo(gbData, QString("cbData_ACK%1").arg(k + 1));
    dg->addWidget(edData_Value[k], 3 + k, 0, 1, 2);
    dg->addWidget(cbData_ACK[k], 3 + k, 2);
  }
  top->addWidget(gbData);
  top->addStretch();

  cbAddressMode->addItems(
      {tr("7-Bit Addressing"), tr("8-Bit Addressing (Include R/W)"), tr("10-Bit Addressing")});
  cbAddr_RW->addItems({"---", tr("Read"), tr("Write")});
  spOffset->setRange(0, 255);
  m_checker = new cEditValueChecker(this);
  m_checker->RemoveAllEdits();
  m_checker->AddPatternEdit(edAddr_Value, 8);
  for (QLineEdit* e : edData_Value) m_checker->AddPatternEdit(e, 8);
  connect(m_checker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);

  connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
  connect(raAnyPos, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raAnyPos_clicked);
  connect(raFixOfs, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raFixOfs_clicked);
  connect(bnAddrEqu, &QToolButton::clicked, this, &I2C_TrigObjWidget::on_bnAddrEqu_clicked);
  connect(bnDataEqu, &QToolButton::clicked, this, &I2C_TrigObjWidget::on_bnDataEqu_clicked);
  connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { CheckOffset(); });
  for (QLineEdit* e : edData_Value) connect(e, &QLineEdit::textChanged, this, [this] { CheckOffset(); });
  for (QComboBox* c : cbData_ACK)
    connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { CheckOffset(); });
  UpdateEqualIcons();
}

I2C_TrigObjWidget::~I2C_TrigObjWidget() = default;

int I2C_TrigObjWidget::SaveToObject() {
  I2C_TrigObj& o = *m_condition;
  const int mode = cbAddressMode->currentIndex();
  int a = 8;
  if (mode == 0) {
    a = 7;
    o.headerCount = 1;
  } else if (mode == 1) {
    o.headerCount = 1;
  } else if (mode == 2) {
    a = 10;
    o.headerCount = 2;
  }
  const PatternField addr = PatternField::FromText(edAddr_Value->text(), a);
  uint32_t v = addr.value;
  uint32_t m = addr.mask;
  const int rw = cbAddr_RW->currentIndex();
  if (a == 7) {
    v = v * 2 + (rw == 1 ? 1 : 0);
    m = m * 2 + (rw > 0 ? 1 : 0);
  }
  for (int k = 0; k < 3; ++k) {
    o.headerValue[k] = uint8_t(v >> (8 * k));
    o.headerMask[k] = uint8_t(m >> (8 * k));
  }
  if (a == 10) {
    o.headerValue[1] = uint8_t(v);
    o.headerMask[1] = uint8_t(m);
    o.headerValue[0] = uint8_t((((v >> 8) & 3) | 0xF8) << 1);
    o.headerMask[0] = uint8_t((((m >> 8) & 3) | 0xFC) << 1);
    if (rw > 0) {
      o.headerMask[0] |= 1;
      o.headerValue[0] |= rw == 1 ? 1 : 0;
    }
  }
  o.ackValue = cbAddr_ACK->currentIndex() == 2 ? 1 : 0;
  o.ackCare = cbAddr_ACK->currentIndex() > 0 ? 1 : 0;
  o.addrEqual = addrEqualUi;
  o.dataEqual = dataEqualUi;
  o.dataAckValueEdit = 0;
  o.dataAckCareEdit = 0;
  for (int j = 0; j < 4; ++j) {
    const PatternField d = PatternField::FromText(edData_Value[j]->text(), 8);
    o.dataValue[j] = uint8_t(d.value);
    o.dataMask[j] = uint8_t(d.mask);
    const int ack = cbData_ACK[j]->currentIndex();
    if (ack == 2) o.dataAckValueEdit |= uint8_t(1u << (3 - j));
    if (ack > 0) o.dataAckCareEdit |= uint8_t(1u << (3 - j));
  }
  o.dataAckValue = o.dataAckValueEdit;
  o.dataAckCare = o.dataAckCareEdit;
  o.fixedOffset = raFixOfs->isChecked();
  o.offset = o.fixedOffset ? uint8_t(spOffset->value()) : 0;
  o.addressMode = uint8_t(mode < 0 ? 0 : mode);
  return mode;
}

void I2C_TrigObjWidget::ResetEditor() {
  cbAddressMode->setCurrentIndex(0);
  edAddr_Value->setText("XXh");
  cbAddr_RW->setCurrentIndex(0);
  cbAddr_ACK->setCurrentIndex(0);
  for (int k = 0; k < 4; ++k) {
    edData_Value[k]->setText("XXh");
    cbData_ACK[k]->setCurrentIndex(0);
  }
  addrEqualUi = dataEqualUi = true;
  ApplyAddressMode();
  UpdateEqualIcons();
}

void I2C_TrigObjWidget::LoadFromObject() {
  const I2C_TrigObj& o = *m_condition;
  uint32_t v = o.headerValue[0] | (o.headerValue[1] << 8) | (o.headerValue[2] << 16);
  uint32_t m = o.headerMask[0] | (o.headerMask[1] << 8) | (o.headerMask[2] << 16);
  auto rwIndex = [&] { return !(m & 1) ? 0 : (v & 1) ? 1 : 2; };
  int mode = o.addressMode;
  int width = 7;
  if (mode == 2) {
    cbAddr_RW->setCurrentIndex(rwIndex());
    v = (((v >> 1) & 3) << 8) | ((v >> 8) & 0xFF);
    m = (((m >> 1) & 3) << 8) | ((m >> 8) & 0xFF);
    width = 10;
  } else if (mode == 1) {
    width = 8;
  } else {
    cbAddr_RW->setCurrentIndex(rwIndex());
    v >>= 1;
    m >>= 1;
    mode = 0;
  }
  cbAddressMode->setCurrentIndex(mode);
  edAddr_Value->setText(PatternField::ToText(v, m, width));
  cbAddr_ACK->setCurrentIndex(!(o.ackCare & 1) ? 0 : (o.ackValue & 1) ? 2 : 1);
  addrEqualUi = o.addrEqual;
  dataEqualUi = o.dataEqual;
  for (int j = 0; j < 4; ++j) {
    edData_Value[j]->setText(PatternField::ToText(o.dataValue[j], o.dataMask[j], 8));
    const uint8_t bit = uint8_t(1u << (3 - j));
    cbData_ACK[j]->setCurrentIndex(!(o.dataAckCareEdit & bit) ? 0 : (o.dataAckValueEdit & bit) ? 2 : 1);
  }
  (o.fixedOffset ? raFixOfs : raAnyPos)->setChecked(true);
  spOffset->setValue(o.offset);
  ApplyAddressMode();
  UpdateEqualIcons();
}

void I2C_TrigObjWidget::ApplyAddressMode() {
  const int mode = cbAddressMode->currentIndex();
  cbAddr_RW->setEnabled(mode == 0 || mode == 2);
  lbOffset->setEnabled(!raAnyPos->isChecked());
  spOffset->setEnabled(!raAnyPos->isChecked());
  m_addressBits = mode == 0 ? 7 : mode == 1 ? 8 : 10;
  m_checker->RemoveEdit(edAddr_Value);
  m_checker->AddPatternEdit(edAddr_Value, m_addressBits);
  m_checker->CheckAll();
  CheckOffset();
}

void I2C_TrigObjWidget::UpdateEqualIcons() {
  bnAddrEqu->setIcon(QIcon(addrEqualUi ? ":/image/res/XWT_EQU.png" : ":/image/res/XWT_NEQ.png"));
  bnDataEqu->setIcon(QIcon(dataEqualUi ? ":/image/res/XWT_EQU.png" : ":/image/res/XWT_NEQ.png"));
}

int I2C_TrigObjWidget::EditedDataBytes() const {
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    if (PatternField::FromText(edData_Value[k]->text(), 8).mask != 0 || cbData_ACK[k]->currentIndex() > 0)
      n = k + 1;
  }
  return n;
}

bool I2C_TrigObjWidget::OffsetFits() const {
  return !raFixOfs->isChecked() || spOffset->value() + EditedDataBytes() <= 255;
}

void I2C_TrigObjWidget::CheckOffset() {
  const bool fits = OffsetFits();
  spOffset->setStyleSheet(fits ? QString() : QString("color: rgb(255, 0, 0)"));
  m_condition->on_EditValueErr(spOffset, !fits);
}

void I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index) {
  const QString text = edAddr_Value->text();
  if ((index == 0 || index == 1) && text.compare("XXXh", Qt::CaseInsensitive) == 0)
    edAddr_Value->setText("XXh");
  if (index == 2 && text.compare("XXh", Qt::CaseInsensitive) == 0) edAddr_Value->setText("XXXh");
  ApplyAddressMode();
}

void I2C_TrigObjWidget::on_raAnyPos_clicked() { ApplyAddressMode(); }
void I2C_TrigObjWidget::on_raFixOfs_clicked() { ApplyAddressMode(); }

void I2C_TrigObjWidget::on_bnAddrEqu_clicked() {
  addrEqualUi = !addrEqualUi;
  UpdateEqualIcons();
}

void I2C_TrigObjWidget::on_bnDataEqu_clicked() {
  dataEqualUi = !dataEqualUi;
  UpdateEqualIcons();
}
