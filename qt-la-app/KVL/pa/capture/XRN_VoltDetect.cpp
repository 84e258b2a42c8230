#include "pa/capture/XRN_VoltDetect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

namespace {

int DecimalOrZero(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace

XRN_VoltDetect::XRN_VoltDetect(QWidget* parent) : QWidget(parent) {
  std::memset(&m_setting, 0, sizeof m_setting);
  m_setting.reportColumn = 1;
  m_setting.SetDefaults();
  BuildForm();
  RetranslateUi();
  label->hide();
  editTime->hide();
  cbUnit->hide();
  gbDisplayRule->hide();
}

void XRN_VoltDetect::BuildForm() {
  setObjectName(QStringLiteral("XRN_VoltDetect"));
  resize(369, 144);
  QFont font;
  font.setFamily(QStringLiteral("Arial"));
  setFont(font);
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));

  groupBox = new QGroupBox(this);
  groupBox->setObjectName(QStringLiteral("groupBox"));
  groupBox->setMaximumWidth(110);
  QFont groupFont = groupBox->font();
  groupFont.setPointSize(10);
  groupBox->setFont(groupFont);
  auto* railGrid = new QGridLayout(groupBox);
  railGrid->setObjectName(QStringLiteral("gridLayout_3"));
  railGrid->setSpacing(3);
  railGrid->setContentsMargins(3, 3, 3, 3);
  cbA0 = new QCheckBox(groupBox);
  cbA0->setObjectName(QStringLiteral("cbA0"));
  cbA1 = new QCheckBox(groupBox);
  cbA1->setObjectName(QStringLiteral("cbA1"));
  railGrid->addWidget(cbA0, 0, 0);
  railGrid->addWidget(cbA1, 1, 0);
  grid->addWidget(groupBox, 0, 0);

  gbDisplayRule = new QGroupBox(this);
  gbDisplayRule->setObjectName(QStringLiteral("gbDisplayRule"));
  gbDisplayRule->setFont(groupFont);
  auto* ruleGrid = new QGridLayout(gbDisplayRule);
  ruleGrid->setObjectName(QStringLiteral("gridLayout_2"));
  auto makeLabel = [this](const char* name) {
    auto* l = new QLabel(gbDisplayRule);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  auto makeEdit = [this](const char* name) {
    auto* e = new QLineEdit(gbDisplayRule);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  label = makeLabel("label");
  editTime = makeEdit("editTime");
  cbUnit = new QComboBox(gbDisplayRule);
  cbUnit->setObjectName(QStringLiteral("cbUnit"));
  cbUnit->setFixedWidth(40);
  cbUnit->addItems({QStringLiteral("s"), QStringLiteral("ms"), QStringLiteral("us")});
  label_2 = makeLabel("label_2");
  editRptCount = makeEdit("editRptCount");
  label_5 = makeLabel("label_5");
  label_3 = makeLabel("label_3");
  editVoltChange = makeEdit("editVoltChange");
  label_4 = makeLabel("label_4");
  ruleGrid->addWidget(label, 0, 0);
  ruleGrid->addWidget(editTime, 0, 1);
  ruleGrid->addWidget(cbUnit, 0, 2);
  ruleGrid->addWidget(label_2, 1, 0);
  ruleGrid->addWidget(editRptCount, 1, 1);
  ruleGrid->addWidget(label_5, 1, 2);
  ruleGrid->addWidget(label_3, 2, 0);
  ruleGrid->addWidget(editVoltChange, 2, 1);
  ruleGrid->addWidget(label_4, 2, 2);
  grid->addWidget(gbDisplayRule, 0, 1);
}

void XRN_VoltDetect::RetranslateUi() {
  setWindowTitle(tr("Form"));
  groupBox->setTitle(tr("Voltage Detect"));
  if (cbA0->text().isEmpty()) cbA0->setText(tr("CheckBox"));
  if (cbA1->text().isEmpty()) cbA1->setText(tr("CheckBox"));
  gbDisplayRule->setTitle(tr("Display rule"));
  label->setText(tr("Time"));
  label_2->setText(tr("Report > "));
  label_5->setText(tr("row"));
  label_3->setText(tr("Volt. change"));
  label_4->setText(tr("mv"));
}

void XRN_VoltDetect::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void XRN_VoltDetect::SetDisplayRuleVisible(bool visible) { gbDisplayRule->setVisible(visible); }

void XRN_VoltDetect::SetSettings(const VoltDetectSetting& setting) {
  if (setting.valid == 0)
    m_setting.SetDefaults();
  else
    m_setting.CopyEditedFields(setting);
  LoadSettings();
}

void XRN_VoltDetect::SetRailNames(const QString& rail0, const QString& rail1) {
  m_setting.SetRailName(0, rail0);
  m_setting.SetRailName(1, rail1);
}

void XRN_VoltDetect::LoadSettings() {
  editRptCount->setText(QString::number(m_setting.rowInterval));
  editTime->setText(QString::number(m_setting.timeValue));
  cbUnit->setCurrentIndex(m_setting.timeUnit >= 0 && m_setting.timeUnit < cbUnit->count() ? m_setting.timeUnit
                                                                                          : -1);
  editVoltChange->setText(QString::number(m_setting.voltageChange));
  cbA0->setChecked(m_setting.rail0Enabled != 0);
  cbA1->setChecked(m_setting.rail1Enabled != 0);
  cbA0->setText(m_setting.RailName(0));
  cbA1->setText(m_setting.RailName(1));
}

VoltDetectSetting XRN_VoltDetect::GetSettings() {
  m_setting.rowInterval = DecimalOrZero(editRptCount->text());
  m_setting.timeValue = DecimalOrZero(editTime->text());
  m_setting.timeUnit = cbUnit->currentIndex() < 0 ? 0 : cbUnit->currentIndex();
  m_setting.voltageChange = DecimalOrZero(editVoltChange->text());
  m_setting.rail0Enabled = cbA0->isChecked() ? 1 : 0;
  m_setting.rail1Enabled = cbA1->isChecked() ? 1 : 0;
  m_setting.anyRailEnabled = (m_setting.rail0Enabled || m_setting.rail1Enabled) ? 1 : 0;
  m_setting.SetRailName(0, cbA0->text());
  m_setting.SetRailName(1, cbA1->text());
  m_setting.valid = 1;
  return m_setting;
}
