#include "trigger/i2c/cSetClkStretchingDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "trigger/i2c/I2C_ClauseStruct.h"
#include "trigger/pmbus/PMBus_ClauseStruct.h"
#include "trigger/smbus/SMBus_ClauseStruct.h"

namespace {

QPushButton* DialogButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(93, 31);
  return b;
}

template <typename Model>
void ReadBlock(const Model& m, bool* s, bool* t, bool* v, int* ns) {
  *s = m.stretchCheck;
  *t = m.timeoutCheck;
  *v = m.violationCheck;
  *ns = int(m.timeoutNsCopy);
}

}  // namespace

cSetClkStretchingDlg::cSetClkStretchingDlg(cClauseTrig_Virtual* model, int kind, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_kind(kind == KindSMBus || kind == KindPMBus || kind == KindNone ? kind : KindI2C) {
  setObjectName("cSetClkStretchingDlg");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 10));
  resize(465, 232);
  auto* top = new QVBoxLayout(this);
  groupBox = new QGroupBox(tr("Clock Stretching Settings"), this);
  groupBox->setObjectName("groupBox");
  auto* g = new QGridLayout(groupBox);
  ckTrigClkStretching = new QCheckBox(tr("Clock stretching"), groupBox);
  ckTrigClkStretching->setObjectName("ckTrigClkStretching");
  ckTrigTimeout = new QCheckBox(tr("Timeout check (Range: 0 ns ~ 67 ms)"), groupBox);
  ckTrigTimeout->setObjectName("ckTrigTimeout");
  leTimeout = new QLineEdit(groupBox);
  leTimeout->setObjectName("leTimeout");
  leTimeout->setValidator(new QIntValidator(0, kTimeoutMaxNs, this));
  lbUnit = new QLabel(tr("ns"), groupBox);
  lbUnit->setObjectName("lbUnit");
  ckViolation = new QCheckBox(tr("Violation check"), groupBox);
  ckViolation->setObjectName("ckViolation");
  g->addWidget(ckTrigClkStretching, 0, 0, 1, 3);
  auto* line = new QFrame(groupBox);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  g->addWidget(line, 1, 0, 1, 3);
  g->addWidget(ckTrigTimeout, 2, 0);
  g->addWidget(leTimeout, 2, 1);
  g->addWidget(lbUnit, 2, 2);
  auto* line2 = new QFrame(groupBox);
  line2->setObjectName("line_2");
  line2->setFrameShape(QFrame::HLine);
  g->addWidget(line2, 3, 0, 1, 3);
  g->addWidget(ckViolation, 4, 0, 1, 3);
  top->addWidget(groupBox);
  auto* row = new QHBoxLayout;
  bnDefault = DialogButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = DialogButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = DialogButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  top->addLayout(row);
  connect(bnDefault, &QPushButton::clicked, this, &cSetClkStretchingDlg::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &cSetClkStretchingDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &cSetClkStretchingDlg::on_bnCancel_clicked);
  connect(ckTrigTimeout, &QCheckBox::clicked, this, &cSetClkStretchingDlg::on_ckTrigTimeout_clicked);
  connect(leTimeout, &QLineEdit::textChanged, this, &cSetClkStretchingDlg::UpdateOk);
  connect(ckTrigTimeout, &QCheckBox::toggled, this, &cSetClkStretchingDlg::UpdateOk);
  if (m_kind != KindNone) Load();
}

void cSetClkStretchingDlg::UpdateOk() {
  // The validator lets a number of as many digits as the limit through
  // while it is typed; such a time-out is not taken.
  const bool ok =
      !ckTrigTimeout->isChecked() || leTimeout->text().isEmpty() || leTimeout->hasAcceptableInput();
  bnOK->setEnabled(ok);
}

cSetClkStretchingDlg::~cSetClkStretchingDlg() = default;

bool cSetClkStretchingDlg::ReadModel(Settings* out) const {
  if (!m_model) return false;
  switch (m_kind) {
    case KindSMBus:
      if (auto* m = dynamic_cast<const SMBus_ClauseStruct*>(m_model)) {
        ReadBlock(*m, &out->stretch, &out->timeout, &out->violation, &out->timeoutNs);
        return true;
      }
      return false;
    case KindPMBus:
      if (auto* m = dynamic_cast<const PMBus_ClauseStruct*>(m_model)) {
        ReadBlock(*m, &out->stretch, &out->timeout, &out->violation, &out->timeoutNs);
        return true;
      }
      return false;
    case KindI2C:
      if (auto* m = dynamic_cast<const I2C_ClauseStruct*>(m_model)) {
        out->stretch = m->stretchCheck;
        out->timeout = m->timeoutCheck;
        out->violation = m->violationCheck;
        out->timeoutNs = int(qMin<uint32_t>(m->timeoutNs, uint32_t(kTimeoutMaxNs)));
        return true;
      }
      return false;
    default:
      return false;
  }
}

void cSetClkStretchingDlg::WriteModel(const Settings& in) {
  auto write = [&in](auto* m) {
    if (!m) return;
    m->stretchCheck = in.stretch;
    m->timeoutCheck = in.timeout;
    m->violationCheck = in.violation;
    m->timeoutNsCopy = in.timeoutNs;
    m->timeoutNs = decltype(m->timeoutNs)(in.timeoutNs);
  };
  switch (m_kind) {
    case KindSMBus:
      write(dynamic_cast<SMBus_ClauseStruct*>(m_model));
      break;
    case KindPMBus:
      write(dynamic_cast<PMBus_ClauseStruct*>(m_model));
      break;
    case KindI2C:
      write(dynamic_cast<I2C_ClauseStruct*>(m_model));
      break;
    default:
      break;
  }
}

void cSetClkStretchingDlg::Load() {
  Settings s;
  if (!ReadModel(&s)) return;
  if (!(s.stretch || s.timeout || s.violation)) {
    on_bnDefault_clicked();
    return;
  }
  ckTrigClkStretching->setChecked(s.stretch);
  ckTrigTimeout->setChecked(s.timeout);
  ckViolation->setChecked(s.violation);
  leTimeout->setText(s.timeout ? QString::number(s.timeoutNs) : QString());
}

void cSetClkStretchingDlg::on_bnDefault_clicked() {
  ckTrigClkStretching->setChecked(false);
  ckTrigTimeout->setChecked(false);
  ckViolation->setChecked(false);
  leTimeout->clear();
  leTimeout->setEnabled(false);
  lbUnit->setEnabled(false);
}

void cSetClkStretchingDlg::on_bnOK_clicked() {
  if (m_kind != KindNone) {
    Settings s;
    s.stretch = ckTrigClkStretching->isChecked();
    s.timeout = ckTrigTimeout->isChecked();
    s.violation = ckViolation->isChecked();
    s.timeoutNs = qBound(0, leTimeout->text().toInt(), kTimeoutMaxNs);
    WriteModel(s);
  }
  accept();
}

void cSetClkStretchingDlg::on_bnCancel_clicked() { reject(); }

void cSetClkStretchingDlg::on_ckTrigTimeout_clicked(bool checked) {
  leTimeout->setEnabled(checked);
  lbUnit->setEnabled(checked);
}
