#include "trigger/i2c/SetI2CTimingViolationDlg.h"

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

namespace {

struct Parameter {
  const char* name;
  const char* check;
  const char* edit;
  const char* fresh;  // Default's text
  const char* unset;  // shown unchecked when the dialog opens on a set trigger
};

constexpr Parameter kParameters[SetI2CTimingViolationDlg::kCount] = {
    {"tSU;STA", "ckSTAtSU", "letSTAtSU", "800", "800"}, {"tHD;STA", "ckSTAtHD", "letSTAtHD", "800", "800"},
    {"tSU;DAT", "ckDATtSU", "leDATtSU", "50", "50"},    {"tHD;DAT", "ckDATtHD", "leDATtHD", "50", "25"},
    {"tSU;STO", "ckSTOtSU", "leSTOtSU", "800", "800"},  {"tBUF", "cktBuf", "letBuf", "2500", "2500"},
    {"tLOW", "cktLow", "letLow", "800", "800"},         {"tHIGH", "cktHigh", "letHigh", "300", "300"},
};

QPushButton* DialogButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(93, 31);
  return b;
}

}  // namespace

SetI2CTimingViolationDlg::SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setObjectName("SetI2CTimingViolationDlg");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  resize(727, 331);
  auto* top = new QVBoxLayout(this);
  auto* group = new QGroupBox(tr("Timing Violation (Unit: ns / Range: 5 ns ~ 286.7 us)"), this);
  group->setObjectName("groupBox");
  auto* g = new QGridLayout(group);
  for (int k = 0; k < kCount; ++k) {
    const Parameter& p = kParameters[k];
    check[k] = new QCheckBox(QString::fromLatin1(p.name), group);
    check[k]->setObjectName(p.check);
    edit[k] = new QLineEdit(group);
    edit[k]->setObjectName(p.edit);
    edit[k]->setValidator(new QIntValidator(kMinNs, kMaxNs, this));
    edit[k]->setText(QString::fromLatin1(p.fresh));
    g->addWidget(check[k], k % 4, 2 * (k / 4));
    g->addWidget(edit[k], k % 4, 2 * (k / 4) + 1);
    QLineEdit* e = edit[k];
    connect(check[k], &QCheckBox::clicked, e, &QLineEdit::setEnabled);
    connect(check[k], &QCheckBox::toggled, this, &SetI2CTimingViolationDlg::UpdateOk);
    connect(e, &QLineEdit::textChanged, this, &SetI2CTimingViolationDlg::UpdateOk);
  }
  top->addWidget(group);
  top->addWidget(new QLabel(QString(), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  top->addWidget(line);
  auto* row = new QHBoxLayout;
  bnDefault = DialogButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = DialogButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = DialogButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  top->addLayout(row);
  connect(bnDefault, &QPushButton::clicked, this, &SetI2CTimingViolationDlg::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &SetI2CTimingViolationDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &SetI2CTimingViolationDlg::on_bnCancel_clicked);

  if (m_model && m_model->timingViolation) {
    for (int k = 0; k < kCount; ++k) {
      const uint16_t limit = m_model->timingLimit[k];
      check[k]->setChecked(limit != 0);
      edit[k]->setText(limit != 0 ? QString::number(int(limit) * 5)
                                  : QString::fromLatin1(kParameters[k].unset));
    }
  } else {
    on_bnDefault_clicked();
  }
  UpdateOk();
}

SetI2CTimingViolationDlg::~SetI2CTimingViolationDlg() = default;

void SetI2CTimingViolationDlg::UpdateOk() {
  // A checked limit outside 5 ns to 286.7 us would be sent clamped.
  if (!bnOK) return;
  bool ok = true;
  for (int k = 0; k < kCount; ++k) ok &= !check[k]->isChecked() || edit[k]->hasAcceptableInput();
  bnOK->setEnabled(ok);
}

void SetI2CTimingViolationDlg::on_bnDefault_clicked() {
  // The controls only: the model and its record copy change on OK, so
  // Default followed by Cancel leaves the stored limits as they were.
  for (int k = 0; k < kCount; ++k) {
    check[k]->setChecked(false);
    edit[k]->setEnabled(false);
    edit[k]->setText(QString::fromLatin1(kParameters[k].fresh));
  }
}

void SetI2CTimingViolationDlg::on_bnOK_clicked() {
  if (m_model) {
    bool any = false;
    for (int k = 0; k < kCount; ++k) {
      uint16_t limit = 0;
      if (check[k]->isChecked()) {
        const int ns = qBound(kMinNs, edit[k]->text().toInt(), kMaxNs);
        limit = uint16_t(ns / 5);
        any = true;
      }
      m_model->timingLimit[k] = limit;
    }
    m_model->timingViolation = any;
  }
  accept();
}

void SetI2CTimingViolationDlg::on_bnCancel_clicked() { reject(); }
