#include "trigger/hidoveri2c/HIDoverI2C_TrigObjWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "trigger/hidoveri2c/HIDoverI2C_TrigObj.h"
#include "trigger/hidoveri2c/HidDescriptorPatterns.h"
#include "trigger/pattern/PatternField.h"
#include "trigger/widgets/cEditValueChecker.h"

HIDoverI2C_TrigObjWidget::HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("HIDoverI2C_TrigObjWidget");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFixedWidth(233);
  auto* top = new QVBoxLayout(this);
  gbAddress = new QGroupBox(tr("Address"), this);
  gbAddress->setObjectName("gbAddress");
  auto* g = new QGridLayout(gbAddress);
  g->addWidget(new QLabel(tr("Mode"), gbAddress), 0, 0);
  cbAddressMode = new QComboBox(gbAddress);
  cbAddressMode->setObjectName("cbAddressMode");
  g->addWidget(cbAddressMode, 0, 1, 1, 3);
  g->addWidget(new QLabel(tr("Value"), gbAddress), 1, 0);
  g->addWidget(new QLabel(tr("R/W"), gbAddress), 1, 1);
  g->addWidget(new QLabel(tr("ACK"), gbAddress), 1, 2);
  edAddr_Value = new QLineEdit(gbAddress);
  edAddr_Value->setObjectName("edAddr_Value");
  cbAddr_RW = new QComboBox(gbAddress);
  cbAddr_RW->setObjectName("cbAddr_RW");
  cbAddr_ACK = new QComboBox(gbAddress);
  cbAddr_ACK->setObjectName("cbAddr_ACK");
  g->addWidget(edAddr_Value, 2, 0);
  g->addWidget(cbAddr_RW, 2, 1);
  g->addWidget(cbAddr_ACK, 2, 2);
  top->addWidget(gbAddress);
  gbData = new QGroupBox(tr("Data"), this);
  gbData->setObjectName("gbData");
  auto* d = new QVBoxLayout(gbData);
  cbDescriptor = new QComboBox(gbData);
  cbDescriptor->setObjectName("cbDescriptor");
  d->addWidget(cbDescriptor);
  top->addWidget(gbData);
  top->addStretch();

  cbAddressMode->addItems(
      {tr("7-Bit Addressing"), tr("8-Bit Addressing (Include R/W)"), tr("10-Bit Addressing")});
  cbAddr_RW->addItems({"---", tr("Read"), tr("Write")});
  cbAddr_ACK->addItems({"---", tr("ACK"), tr("NACK")});
  m_checker = new cEditValueChecker(this);
  m_checker->RemoveAllEdits();
  m_checker->AddPatternEdit(edAddr_Value, 8);
  for (const HidDescriptorPattern& p : HidDescriptorPatterns)
    cbDescriptor->addItem(QString::fromLatin1(p.text));
  connect(m_checker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);
  connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &HIDoverI2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
  connect(cbDescriptor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged);
}

HIDoverI2C_TrigObjWidget::~HIDoverI2C_TrigObjWidget() = default;

void HIDoverI2C_TrigObjWidget::SaveToObject() {
  HIDoverI2C_TrigObj& o = *m_condition;
  const int mode = cbAddressMode->currentIndex();
  int width = 8;
  if (mode == 0) {
    width = 7;
    o.headerCount = 1;
  } else if (mode == 1) {
    o.headerCount = 1;
  } else if (mode == 2) {
    width = 10;
    o.headerCount = 2;
  }
  const PatternField a = PatternField::FromText(edAddr_Value->text(), width);
  uint32_t v = a.value;
  uint32_t c = a.mask;
  const int rw = cbAddr_RW->currentIndex();
  if (width == 7) {
    v = (v << 1) | (rw == 1 ? 1 : 0);
    c = (c << 1) | (rw > 0 ? 1 : 0);
  }
  for (int k = 0; k < 3; ++k) {
    o.headerValue[k] = uint8_t(v >> (8 * k));
    o.headerMask[k] = uint8_t(c >> (8 * k));
  }
  if (width == 10) {
    o.headerValue[1] = uint8_t(v);
    o.headerMask[1] = uint8_t(c);
    o.headerValue[0] = uint8_t(0xF0 | (((v >> 8) & 3) << 1));
    o.headerMask[0] = uint8_t(0xF8 | (((c >> 8) & 3) << 1));
    if (rw > 0) {
      o.headerMask[0] |= 1;
      o.headerValue[0] = uint8_t((o.headerValue[0] & ~1) | (rw == 1 ? 1 : 0));
    }
  }
  o.ackValue = cbAddr_ACK->currentIndex() == 2 ? 1 : 0;
  o.ackCare = cbAddr_ACK->currentIndex() > 0 ? 1 : 0;
  o.tBitValue = o.tBitCare = 0;
  int row = cbDescriptor->currentIndex();
  if (row < 0 || row >= kHidDescriptorPatternCount) row = 0;
  const HidDescriptorPattern& p = HidDescriptorPatterns[row];
  for (int k = 0; k < 4; ++k) {
    o.dataValue[k] = uint8_t(p.value >> (8 * k));
    o.dataMask[k] = uint8_t(p.mask >> (8 * k));
  }
  o.fixedOffset = p.fixedOffset;
  o.offset = p.fixedOffset ? p.offset : 0;
  o.descriptorIndex = uint8_t(row);
  o.addressMode = uint8_t(mode < 0 ? 0 : mode);
}

void HIDoverI2C_TrigObjWidget::LoadFromObject() {
  const HIDoverI2C_TrigObj& o = *m_condition;
  int mode = o.addressMode;
  const uint32_t v = o.headerValue[0] | (o.headerValue[1] << 8) | (o.headerValue[2] << 16);
  const uint32_t c = o.headerMask[0] | (o.headerMask[1] << 8) | (o.headerMask[2] << 16);
  const int rw = !(c & 1) ? 0 : (v & 1) ? 1 : 2;
  QString text;
  if (mode == 2) {
    cbAddr_RW->setCurrentIndex(rw);
    text = PatternField::ToText(((o.headerValue[0] & 6u) << 7) | o.headerValue[1],
                                ((o.headerMask[0] & 6u) << 7) | o.headerMask[1], 10);
  } else if (mode == 1) {
    text = PatternField::ToText(v & 0xFF, c & 0xFF, 8);
  } else {
    cbAddr_RW->setCurrentIndex(rw);
    text = PatternField::ToText(v >> 1, c >> 1, 7);
    mode = 0;
  }
  cbAddressMode->setCurrentIndex(mode);
  edAddr_Value->setText(text);
  cbAddr_ACK->setCurrentIndex(!(o.ackCare & 1) ? 0 : (o.ackValue & 1) ? 2 : 1);
  const QSignalBlocker quiet(cbDescriptor);  // the stored R/W stays as stored
  cbDescriptor->setCurrentIndex(o.descriptorIndex < kHidDescriptorPatternCount ? o.descriptorIndex : 0);
  ApplyAddressMode();
}

void HIDoverI2C_TrigObjWidget::ResetEditor() {
  cbAddressMode->setCurrentIndex(0);
  edAddr_Value->setText("XXh");
  cbAddr_RW->setCurrentIndex(0);
  cbAddr_ACK->setCurrentIndex(0);
  cbDescriptor->setCurrentIndex(0);
  ApplyAddressMode();
}

void HIDoverI2C_TrigObjWidget::ApplyAddressMode() {
  const int mode = cbAddressMode->currentIndex();
  cbAddr_RW->setEnabled(mode == 0 || mode == 2);
  m_checker->RemoveEdit(edAddr_Value);
  m_checker->AddPatternEdit(edAddr_Value, mode == 0 ? 7 : mode == 1 ? 8 : 10);
  m_checker->CheckAll();
}

void HIDoverI2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index) {
  const QString text = edAddr_Value->text();
  if ((index == 0 || index == 1) && text == "XXXh") edAddr_Value->setText("XXh");
  if (index == 2 && text == "XXh") edAddr_Value->setText("XXXh");
  ApplyAddressMode();
}

void HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged(int index) {
  if (index == kHidDescriptorSeparatorRow) {
    cbDescriptor->setCurrentIndex(kHidDescriptorSeparatorRow + 1);
    return;
  }
  // Descriptors are read from the device.
  if (index > 0) cbAddr_RW->setCurrentIndex(1);
}
