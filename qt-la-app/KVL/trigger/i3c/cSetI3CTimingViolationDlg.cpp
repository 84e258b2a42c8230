#include "trigger/i3c/cSetI3CTimingViolationDlg.h"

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

#include "trigger/protocol/i3c/I3C_ClauseStruct.h"

namespace {

struct Parameter {
  const char* name;
  const char* check;
  const char* edit;
  const char* fresh;  // Default's text
  const char* unset;  // shown unchecked when the dialog opens on a set trigger
};

constexpr Parameter kParameters[cSetI3CTimingViolationDlg::kCount] = {
    {"t_SUSTA/tCBSr", "ckSTAtSU", "letSTAtSU", "800", "800"},
    {"tHDSTA/tCAS/tCASr", "ckSTAtHD", "letSTAtHD", "800", "800"},
    {"tSUDAT/tSU_OD/tSU_PP", "ckDATtSU", "leDATtSU", "50", "50"},
    {"tHDDAT/tHD_PP", "ckDATtHD", "leDATtHD", "50", "25"},
    {"tSUSTO/tCBP", "ckSTOtSU", "leSTOtSU", "800", "800"},
    {"tBUF/tIDLE", "cktBuf", "letBuf", "2500", "2500"},
    {"tLOW/tLOW_OD", "cktLow", "letLow", "800", "800"},
    {"tHIGH", "cktHigh", "letHigh", "300", "300"},
};

QPushButton* DialogButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(93, 31);
  return b;
}

}  // namespace

cSetI3CTimingViolationDlg::cSetI3CTimingViolationDlg(I3C_ClauseStruct* model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setObjectName("cSetI3CTimingViolationDlg");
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
    connect(check[k], &QCheckBox::toggled, this, &cSetI3CTimingViolationDlg::UpdateOk);
    connect(e, &QLineEdit::textChanged, this, &cSetI3CTimingViolationDlg::UpdateOk);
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
  connect(bnDefault, &QPushButton::clicked, this, &cSetI3CTimingViolationDlg::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &cSetI3CTimingViolationDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &cSetI3CTimingViolationDlg::on_bnCancel_clicked);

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

cSetI3CTimingViolationDlg::~cSetI3CTimingViolationDlg() = default;

void cSetI3CTimingViolationDlg::UpdateOk() {
  // A checked limit outside 5 ns to 286.7 us would be sent clamped.
  if (!bnOK) return;
  bool ok = true;
  for (int k = 0; k < kCount; ++k) ok &= !check[k]->isChecked() || edit[k]->hasAcceptableInput();
  bnOK->setEnabled(ok);
}

void cSetI3CTimingViolationDlg::on_bnDefault_clicked() {
  // The controls only: the model and its record copy change on OK, so
  // Default followed by Cancel leaves the stored limits as they were.
  for (int k = 0; k < kCount; ++k) {
    check[k]->setChecked(false);
    edit[k]->setEnabled(false);
    edit[k]->setText(QString::fromLatin1(kParameters[k].fresh));
  }
}

void cSetI3CTimingViolationDlg::on_bnOK_clicked() {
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

void cSetI3CTimingViolationDlg::on_bnCancel_clicked() { reject(); }
