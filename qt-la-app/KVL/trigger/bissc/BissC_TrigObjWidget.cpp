#include "trigger/bissc/BissC_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/bissc/BissC_TrigObj.h"
#include "trigger/pattern/PatternField.h"

namespace {

QLabel* Label(const QString& text, const QString& name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QLineEdit* PatternEdit(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit("XXh", parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return e;
}

}  // namespace

BissC_TrigObjWidget::BissC_TrigObjWidget(BissC_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("BissC_TrigObjWidget");
  setWindowTitle("Form");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Fits the editor column of the clause area.
  setFixedWidth(290);
  auto* top = new QVBoxLayout(this);
  gbCTS = new QGroupBox(tr("CTS"), this);
  gbCTS->setObjectName("gbCTS");
  auto* ctsLayout = new QHBoxLayout(gbCTS);
  cbCTS = new QComboBox(gbCTS);
  cbCTS->setObjectName("cbCTS");
  ctsLayout->addWidget(cbCTS);
  top->addWidget(gbCTS);
  gbCommands = new QGroupBox(tr("Commands"), this);
  gbCommands->setObjectName("gbCommands");
  auto* cg = new QGridLayout(gbCommands);
  lbIDS = Label(tr("IDS"), "lbIDS", gbCommands);
  leIDS = PatternEdit("leIDS", gbCommands);
  lbCMD = Label(tr("CMD"), "lbCMD", gbCommands);
  cbCMD = new QComboBox(gbCommands);
  cbCMD->setObjectName("cbCMD");
  cg->addWidget(lbIDS, 0, 0);
  cg->addWidget(leIDS, 0, 1);
  cg->addWidget(lbCMD, 1, 0);
  cg->addWidget(cbCMD, 1, 1);
  top->addWidget(gbCommands);
  gbIDL = new QGroupBox(tr("IDL"), this);
  gbIDL->setObjectName("gbIDL");
  auto* il = new QHBoxLayout(gbIDL);
  leIDL = PatternEdit("leIDL", gbIDL);
  il->addWidget(leIDL);
  top->addWidget(gbIDL);
  auto* bypassRow = new QHBoxLayout;
  cbByPass = new QCheckBox(tr("Bypass"), this);
  cbByPass->setObjectName("cbByPass");
  spBypass = new QSpinBox(this);
  spBypass->setObjectName("spBypass");
  lbBypass = Label(tr("byte(s)"), "lbBypass", this);
  bypassRow->addWidget(cbByPass);
  bypassRow->addWidget(spBypass);
  bypassRow->addWidget(lbBypass);
  bypassRow->addStretch();
  top->addLayout(bypassRow);
  gbDataHex = new QGroupBox(tr("Data"), this);
  gbDataHex->setObjectName("gbDataHex");
  auto* dg = new QGridLayout(gbDataHex);
  dg->addWidget(Label(tr("Data Size"), "label_10", gbDataHex), 0, 0);
  cbDataSize = new QComboBox(gbDataHex);
  cbDataSize->setObjectName("cbDataSize");
  dg->addWidget(cbDataSize, 0, 1, 1, 2);
  dg->addWidget(Label("1-4 ", "label", gbDataHex), 1, 0);
  dg->addWidget(Label("5-8 ", "label_2", gbDataHex), 2, 0);
  for (int j = 0; j < 8; ++j) {
    edData[j] = PatternEdit(j == 0 ? QString("edData") : QString("edData_%1").arg(j + 1), gbDataHex);
    dg->addWidget(edData[j], 1 + j / 4, 1 + j % 4);
  }
  top->addWidget(gbDataHex);
  top->addStretch();

  m_checker.RemoveAllEdits();
  cbCTS->addItem(tr("Don't care(Xh)"), -1);
  cbCTS->addItem(tr("Commands(0h)"), 0);
  cbCTS->addItem(tr("Register Communication(1h)"), 1);
  FillCommandList(false);
  for (int n = 0; n <= 8; ++n) cbDataSize->addItem(QString::number(n));
  spBypass->setRange(0, 244);
  m_checker.AddPatternEdit(leIDS, 8);
  m_checker.AddPatternEdit(leIDL, 8);
  for (QLineEdit* e : edData) m_checker.AddPatternEdit(e, 8);
  // An invalid pattern would be saved as a byte that matches anything, so
  // the page keeps OK disabled while one is shown.
  if (condition)
    connect(&m_checker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);
  connect(cbCTS, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &BissC_TrigObjWidget::on_cbCTS_currentIndexChanged);
  connect(cbDataSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &BissC_TrigObjWidget::on_cbDataSize_currentIndexChanged);
  connect(cbByPass, &QCheckBox::clicked, this, &BissC_TrigObjWidget::on_cbByPass_clicked);
  RefreshDataEdits();
}

BissC_TrigObjWidget::~BissC_TrigObjWidget() = default;

bool BissC_TrigObjWidget::IsRegisterAccess() const { return cbCTS->currentIndex() == 2; }

void BissC_TrigObjWidget::FillCommandList(bool registerAccess) {
  cbCMD->clear();
  cbCMD->addItem(tr("Don't care(Xh)"), -1);
  const int n = registerAccess ? 7 : 4;
  for (int k = 0; k < n; ++k) cbCMD->addItem(QString("%1h").arg(k, 2, 16, QChar('0')).toUpper(), k);
}

void BissC_TrigObjWidget::ApplyCtsType() {
  const bool cds = m_condition && m_condition->dataType == BissC_TrigObj::Cds;
  if (IsRegisterAccess()) {
    gbCommands->setTitle(tr("Register Communication"));
    lbIDS->setText(tr("ADR"));
    lbCMD->setText(tr("ID"));
    leIDS->setText("XXh");
    for (QWidget* w : std::initializer_list<QWidget*>{cbByPass, spBypass, lbBypass, gbDataHex})
      w->setEnabled(true);
    FillCommandList(true);
  } else {
    gbCommands->setTitle(tr("Commands"));
    lbIDS->setText(tr("IDS"));
    lbCMD->setText(tr("CMD"));
    leIDS->setText("XXh");
    cbCMD->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*>{cbByPass, spBypass, lbBypass, gbDataHex})
      w->setEnabled(cds);
    FillCommandList(false);
  }
  RefreshDataEdits();
}

void BissC_TrigObjWidget::ApplyDataType() {
  const bool cds = m_condition && m_condition->dataType == BissC_TrigObj::Cds;
  if (cds) {
    for (QWidget* w : std::initializer_list<QWidget*>{gbIDL, cbByPass, spBypass, lbBypass, gbDataHex})
      w->setEnabled(true);
    gbCommands->setEnabled(false);
    leIDS->setText("XXh");
    cbCMD->setCurrentIndex(0);
    gbCTS->setEnabled(false);
    cbCTS->setCurrentIndex(0);
  } else {
    gbIDL->setEnabled(false);
    leIDL->setText("XXh");
    const bool reg = IsRegisterAccess();
    for (QWidget* w : std::initializer_list<QWidget*>{cbByPass, spBypass, lbBypass, gbDataHex})
      w->setEnabled(reg);
    for (QLineEdit* e : edData) e->setText("XXh");
    for (QWidget* w : std::initializer_list<QWidget*>{gbCommands, leIDS, cbCMD, gbCTS}) w->setEnabled(true);
  }
  RefreshDataEdits();
  m_checker.CheckAll();
}

void BissC_TrigObjWidget::RefreshDataEdits() {
  const int n = cbDataSize->currentIndex();
  for (int j = 0; j < 8; ++j) edData[j]->setEnabled(j < n);
  spBypass->setEnabled(cbByPass->isChecked() && cbByPass->isEnabled());
  lbBypass->setEnabled(cbByPass->isChecked() && cbByPass->isEnabled());
  updateGeometry();
  m_checker.CheckAll();
}

void BissC_TrigObjWidget::SaveToObject() {
  if (!m_condition) return;
  BissC_TrigObj& o = *m_condition;
  const int cts = cbCTS->currentIndex();
  o.controlTypeCompared = cts > 0;
  o.controlType = uint8_t(cts > 0 ? cts - 1 : 0);
  const int k = cbCMD->currentIndex();
  if (o.controlType == 1) {
    const PatternField adr = PatternField::FromText(leIDS->text(), 7);
    o.controlValue = uint16_t(adr.value);
    o.controlMask = uint16_t(adr.mask);
    if (k > 0) {
      o.controlValue = uint16_t(o.controlValue | ((k - 1) << 7));
      o.controlMask |= 0x380;
    }
  } else {
    const PatternField ids = PatternField::FromText(leIDS->text(), 8);
    o.controlValue = uint16_t(ids.value << 2);
    o.controlMask = uint16_t(ids.mask << 2);
    if (k > 0) {
      o.controlValue = uint16_t(o.controlValue | (k - 1));
      o.controlMask |= 3;
    }
  }
  const PatternField idl = PatternField::FromText(leIDL->text(), 8);
  o.idlValue = uint8_t(idl.value);
  o.idlMask = uint8_t(idl.mask);
  const int size = std::max(0, cbDataSize->currentIndex());
  for (int j = 0; j < 8; ++j) {
    o.dataValue[j] = 0;
    o.dataMask[j] = 0;
    if (j < size) {
      const PatternField d = PatternField::FromText(edData[j]->text(), 8);
      o.dataValue[j] = uint8_t(d.value);
      o.dataMask[j] = uint8_t(d.mask);
    }
  }
  o.dataCount = uint8_t(size);
  o.bypassCount = uint8_t(spBypass->value());
  o.bypassOn = cbByPass->isChecked();
}

void BissC_TrigObjWidget::LoadFromObject() {
  if (!m_condition) return;
  const BissC_TrigObj& o = *m_condition;
  const int cts = o.controlTypeCompared ? o.controlType + 1 : 0;
  {
    const QSignalBlocker block(cbCTS);
    cbCTS->setCurrentIndex(cts > 2 ? 2 : cts);
  }
  ApplyCtsType();
  if (IsRegisterAccess()) {
    // A slave ID the list has no item for (7) reads as don't care.
    const int id = (o.controlValue >> 7) & 7;
    cbCMD->setCurrentIndex((o.controlMask & 0x380) && id + 1 < cbCMD->count() ? id + 1 : 0);
    leIDS->setText(PatternField::ToText(o.controlValue & 0x7F, o.controlMask & 0x7F, 7));
  } else {
    cbCMD->setCurrentIndex((o.controlMask & 3) ? (o.controlValue & 3) + 1 : 0);
    leIDS->setText(PatternField::ToText((o.controlValue >> 2) & 0xFF, (o.controlMask >> 2) & 0xFF, 8));
  }
  leIDL->setText(PatternField::ToText(o.idlValue, o.idlMask, 8));
  for (int j = 0; j < 8; ++j) edData[j]->setText(PatternField::ToText(o.dataValue[j], o.dataMask[j], 8));
  cbDataSize->setCurrentIndex(o.dataCount > 8 ? 8 : o.dataCount);
  spBypass->setValue(o.bypassCount);
  cbByPass->setChecked(o.bypassOn);
  RefreshDataEdits();
}

void BissC_TrigObjWidget::ResetEditor() {
  cbCTS->setCurrentIndex(0);
  leIDS->setText("XXh");
  cbCMD->setCurrentIndex(0);
  leIDL->setText("XXh");
  for (QLineEdit* e : edData) e->setText("XXh");
  cbDataSize->setCurrentIndex(0);
  spBypass->setValue(0);
  cbByPass->setChecked(false);
  RefreshDataEdits();
}

void BissC_TrigObjWidget::on_cbByPass_clicked() { RefreshDataEdits(); }

void BissC_TrigObjWidget::on_cbCTS_currentIndexChanged(int) { ApplyCtsType(); }

void BissC_TrigObjWidget::on_cbDataSize_currentIndexChanged(int) { RefreshDataEdits(); }
