#include "la/settings/LaThresholdManual.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "widgets/WidgetResources.h"

LaThresholdManual::LaThresholdManual(const ManualThresholdRequest& request, QWidget* parent)
    : QDialog(parent) {
  InitWidgetResources();
  setWindowTitle(tr("Threshold"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* grid = new QGridLayout(this);
  for (int r = 0; r < 4; ++r) {
    const QChar letter(char('A' + r));
    m_labels[r] = new QLabel(request.captions[r], this);
    m_labels[r]->setObjectName(QStringLiteral("lbThres%1").arg(letter));
    m_spins[r] = new QDoubleSpinBox(this);
    m_spins[r]->setObjectName(QStringLiteral("spThres%1").arg(letter));
    m_spins[r]->setSuffix(QStringLiteral(" V"));
    m_spins[r]->setDecimals(2);
    m_spins[r]->setRange(request.minimum, request.maximum);
    m_spins[r]->setSingleStep(request.step);
    m_spins[r]->setValue(request.values[r]);
    grid->addWidget(m_labels[r], r, 0);
    grid->addWidget(m_spins[r], r, 1);
    const bool shown = request.rowMask & (1 << r);
    m_labels[r]->setVisible(shown);
    m_spins[r]->setVisible(shown);
  }
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this);
  ok->setObjectName(QStringLiteral("bnOK"));
  auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("bnCancel"));
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  grid->addLayout(row, 4, 0, 1, 2);
  QMetaObject::connectSlotsByName(this);
  adjustSize();
  setFixedSize(sizeHint());
}

double LaThresholdManual::GetValue(int row) const {
  return (row >= 0 && row < 4) ? m_spins[row]->value() : 0.0;
}

void LaThresholdManual::on_bnOK_clicked() { accept(); }

void LaThresholdManual::on_bnCancel_clicked() { reject(); }
