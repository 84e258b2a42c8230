#include "trigger/can/CAN_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/can/CAN_TrigObj.h"
#include "trigger/pattern/PatternField.h"
#include "trigger/widgets/cEditValueChecker.h"

namespace {

constexpr uint32_t kId29 = 0x1FFFFFFF;

bool Is29Bit(int mode) { return mode == 1 || mode == 4; }

// The 29-bit identifier as the wire sends it (bits 28..0) to the record's
// order (bits 28..18 first, in bits 0-10) and back.
uint32_t ToRecordOrder(uint32_t x) { return ((x >> 18) & 0x7FF) + ((x & 0x3FFFF) << 11); }
uint32_t ToWireOrder(uint32_t x) { return ((x << 18) & kId29) | ((x >> 11) & 0x3FFFF); }

}  // namespace

CAN_TrigObjWidget::CAN_TrigObjWidget(CAN_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("CAN_TrigObjWidget");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(242, 310);
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  label_2 = new QLabel(tr("Trigger On"), this);
  label_2->setObjectName("label_2");
  cbTrigMode = new QComboBox(this);
  cbTrigMode->setObjectName("cbTrigMode");
  cbTrigMode->setMaxCount(5);
  label_5 = new QLabel(tr("ID"), this);
  label_5->setObjectName("label_5");
  edID_Value = new QLineEdit(this);
  edID_Value->setObjectName("edID_Value");
  edID_Value->setAlignment(Qt::AlignCenter);
  grid->addWidget(label_2, 0, 0);
  grid->addWidget(cbTrigMode, 0, 1);
  grid->addWidget(label_5, 1, 0);
  grid->addWidget(edID_Value, 1, 1);
  top->addLayout(grid);

  gbData = new QGroupBox(tr("Data"), this);
  gbData->setObjectName("gbData");
  auto* dg = new QVBoxLayout(gbData);
  groupBox = new QGroupBox(tr("Data Position Offset"), gbData);
  groupBox->setObjectName("groupBox");
  auto* og = new QHBoxLayout(groupBox);
  ckAnyOfs = new QCheckBox(tr("Any Offset"), groupBox);
  ckAnyOfs->setObjectName("ckAnyOfs");
  lbDataOfs = new QLabel(tr("Data Offset"), groupBox);
  lbDataOfs->setObjectName("lbDataOfs");
  spDataOfs = new QSpinBox(groupBox);
  spDataOfs->setObjectName("spDataOfs");
  lbDataOfsByte = new QLabel(tr("byte(s)"), groupBox);
  lbDataOfsByte->setObjectName("lbDataOfsByte");
  og->addWidget(ckAnyOfs);
  og->addWidget(lbDataOfs);
  og->addWidget(spDataOfs);
  og->addWidget(lbDataOfsByte);
  dg->addWidget(groupBox);
  auto* bytes = new QGridLayout;
  static const char* const kLabelNames[8] = {"label_7", "label_4",  "label_8",  "label_6",
                                             "label_9", "label_10", "label_11", "label_12"};
  for (int k = 0; k < 8; ++k) {
    auto* l = new QLabel(tr("Byte %1").arg(k + 1), gbData);
    l->setObjectName(kLabelNames[k]);
    edData_Value[k] = new QLineEdit(gbData);
    edData_Value[k]->setObjectName(QString("edData_Value%1").arg(k + 1));
    edData_Value[k]->setAlignment(Qt::AlignCenter);
    bytes->addWidget(l, k / 2, (k % 2) * 2);
    bytes->addWidget(edData_Value[k], k / 2, (k % 2) * 2 + 1);
  }
  dg->addLayout(bytes);
  top->addWidget(gbData);
  top->addStretch();

  m_lastMode = -2;
  cbTrigMode->addItems(
      {tr("11 Bits ID"), tr("29 Bits ID"), tr("Data"), tr("11 Bits ID + Data"), tr("29 Bits ID + Data")});
  m_lastMode = -1;
  m_checker = new cEditValueChecker(this);
  m_checker->RemoveAllEdits();
  for (QLineEdit* e : edData_Value) m_checker->AddPatternEdit(e, 8);
  m_checker->AddPatternEdit(edID_Value, 11);
  connect(m_checker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);
  spDataOfs->setRange(0, 63);
  ckAnyOfs->hide();
  connect(cbTrigMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CAN_TrigObjWidget::on_cbTrigMode_currentIndexChanged);
}

CAN_TrigObjWidget::~CAN_TrigObjWidget() = default;

void CAN_TrigObjWidget::SaveToObject() {
  CAN_TrigObj& o = *m_condition;
  const int mode = cbTrigMode->currentIndex();
  const PatternField id = PatternField::FromText(edID_Value->text(), 29);
  if (mode == 0 || mode == 3) {
    o.idValue = id.value;
    o.idMask = id.mask;
  } else if (Is29Bit(mode)) {
    o.idValue = ToRecordOrder(id.value);
    o.idMask = ToRecordOrder(id.mask);
  } else {
    o.idValue = o.idMask = 0;
  }
  for (int k = 0; k < 8; ++k) {
    const PatternField b = PatternField::FromText(edData_Value[k]->text(), 8);
    o.dataValue[k] = uint8_t(b.value);
    o.dataMask[k] = uint8_t(b.mask);
  }
  o.dataOffset = uint8_t(spDataOfs->value());
  o.trigMode = uint8_t(mode);
}

void CAN_TrigObjWidget::LoadFromObject() {
  const CAN_TrigObj& o = *m_condition;
  cbTrigMode->setCurrentIndex(o.trigMode);
  const int mode = o.trigMode;
  if (Is29Bit(mode) || mode == 2)
    edID_Value->setText(PatternField::ToText(ToWireOrder(o.idValue), ToWireOrder(o.idMask), 29));
  else
    edID_Value->setText(PatternField::ToText(o.idValue & 0x7FF, o.idMask & 0x7FF, 11));
  for (int k = 0; k < 8; ++k)
    edData_Value[k]->setText(PatternField::ToText(o.dataValue[k], o.dataMask[k], 8));
  spDataOfs->setValue(o.dataOffset);
  m_lastMode = o.trigMode;
  UpdateEnables();
}

void CAN_TrigObjWidget::ResetEditor() {
  cbTrigMode->setCurrentIndex(0);
  edID_Value->setText("XXXh");
  for (QLineEdit* e : edData_Value) e->setText("XXh");
  spDataOfs->setValue(0);
  m_lastMode = 0;
  UpdateEnables();
}

void CAN_TrigObjWidget::UpdateEnables() {
  const int mode = cbTrigMode->currentIndex();
  edID_Value->setEnabled(mode != 2);
  const bool data = mode >= 2 && mode <= 4;
  for (QLineEdit* e : edData_Value) e->setEnabled(data);
  for (QWidget* w : std::initializer_list<QWidget*>{gbData, lbDataOfs, spDataOfs, lbDataOfsByte})
    w->setEnabled(data);
  m_checker->RemoveEdit(edID_Value);
  m_checker->AddPatternEdit(edID_Value, Is29Bit(mode) ? 29 : 11);
  m_checker->CheckAll();
}

void CAN_TrigObjWidget::on_cbTrigMode_currentIndexChanged(int index) {
  if (m_lastMode == -2) return;
  if (m_lastMode != -1 && m_lastMode != index) {
    if (index == 0 || index == 3) edID_Value->setText("XXXh");
    if (Is29Bit(index)) edID_Value->setText("XXXXXXXXh");
  }
  m_lastMode = index;
  UpdateEnables();
}
