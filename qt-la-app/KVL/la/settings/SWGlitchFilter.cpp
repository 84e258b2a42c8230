#include "la/settings/SWGlitchFilter.h"

#include "core/ValueFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

struct UnitRange {
  const char* text;
  double minimum, maximum;
  int decimals;
  bool limitShown;
};
const UnitRange kUnits[] = {{"samples", 2, 1000000, 0, false},
                            {"ms", 1e-9, 1, 9, true},
                            {"us", 1e-6, 1000, 6, true},
                            {"ns", 0.001, 1000000, 3, true}};

}  // namespace

SWGlitchFilter::SWGlitchFilter(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("SWFilter"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_pMainLayout = new QVBoxLayout(this);
  m_pChannelGrid = new QGridLayout();
  m_pMainLayout->addLayout(m_pChannelGrid);
  auto* widthRow = new QHBoxLayout();
  label = new QLabel(tr("Filter signal width <"), this);
  label->setObjectName("label");
  spValue = new QDoubleSpinBox(this);
  spValue->setObjectName("spValue");
  cbType = new QComboBox(this);
  cbType->setObjectName("cbType");
  for (const UnitRange& u : kUnits) cbType->addItem(tr(u.text));
  lbFilterTimeLimit = new QLabel(tr("Max. Filter Width: 1 ms"), this);
  lbFilterTimeLimit->setObjectName("lbFilterTimeLimit");
  lbFilterTimeLimit->hide();
  widthRow->addWidget(label);
  widthRow->addWidget(spValue, 1);
  widthRow->addWidget(cbType);
  widthRow->addWidget(lbFilterTimeLimit);
  m_pMainLayout->addLayout(widthRow);
  auto* buttons = new QHBoxLayout();
  pbClaer = new QPushButton(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"), tr("Reset"), this);
  pbClaer->setObjectName("pbClaer");
  pbSetAll = new QPushButton(tr("All On"), this);
  pbSetAll->setObjectName("pbSetAll");
  pbOk = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  pbOk->setObjectName("pbOk");
  pbCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  pbCancel->setObjectName("pbCancel");
  buttons->addWidget(pbClaer);
  buttons->addWidget(pbSetAll);
  buttons->addStretch(1);
  buttons->addWidget(pbOk);
  buttons->addWidget(pbCancel);
  m_pMainLayout->addLayout(buttons);
  for (int i = 0; i < kMaxChannels; ++i) {
    m_pBoxes[i] = new QCheckBox(this);
    m_pBoxes[i]->hide();
  }
  ApplyUnitRange(0);
  QMetaObject::connectSlotsByName(this);
}

void SWGlitchFilter::SetEnables(const quint8* enables256) {
  std::memcpy(m_Enables, enables256, kMaxChannels);
}

void SWGlitchFilter::ApplyUnitRange(int unit) {
  const UnitRange& u = kUnits[qBound(0, unit, 3)];
  spValue->setDecimals(u.decimals);
  spValue->setRange(u.minimum, u.maximum);
  lbFilterTimeLimit->setVisible(u.limitShown);
}

void SWGlitchFilter::on_cbType_currentIndexChanged(int index) { ApplyUnitRange(index); }

void SWGlitchFilter::Setup(int channelCount, quint64) {
  m_iChannelCount = qBound(0, channelCount, int(kMaxChannels));
  if (m_iChannelCount <= 128)
    BuildChannelBoxes();
  else
    BuildDeviceTabs();
  cbType->setCurrentIndex(qBound(0, m_iUnit, 3));
  ApplyUnitRange(cbType->currentIndex());
  spValue->setValue(m_dWidth);
}

void SWGlitchFilter::BuildChannelBoxes() {
  for (int i = 0; i < m_iChannelCount; ++i) {
    QCheckBox* box = m_pBoxes[i];
    box->setText(DsoChannelName(i, false, 0));
    box->setFont(QFont("Arial", 9));
    box->setChecked(m_Enables[i] != 0);
    m_pChannelGrid->addWidget(box, i / 8, i % 8);
    box->show();
  }
}

void SWGlitchFilter::BuildDeviceTabs() {
  m_pTabs = new QTabWidget(this);
  for (int d = 1; 128 * (d - 1) < m_iChannelCount; ++d) {
    auto* page = new QWidget(m_pTabs);
    auto* grid = new QGridLayout(page);
    const int first = 128 * (d - 1);
    for (int c = first; c < qMin(128 * d, m_iChannelCount); ++c) {
      QCheckBox* box = m_pBoxes[c];
      box->setParent(page);
      box->setText(DsoChannelName(c, false, 128));
      box->setFont(QFont("Arial", 9));
      box->setChecked(m_Enables[c] != 0);
      grid->addWidget(box, (c - first) / 8, (c - first) % 8);
      box->show();
    }
    m_pTabs->addTab(page, tr("Device #%1").arg(d));
  }
  m_pMainLayout->insertWidget(0, m_pTabs);
}

void SWGlitchFilter::on_pbClaer_clicked() {
  for (int i = 0; i < m_iChannelCount; ++i) m_pBoxes[i]->setChecked(false);
}

void SWGlitchFilter::on_pbSetAll_clicked() {
  for (int i = 0; i < m_iChannelCount; ++i) m_pBoxes[i]->setChecked(true);
}

void SWGlitchFilter::on_pbOk_clicked() {
  bool changed = false;
  for (int i = 0; i < m_iChannelCount; ++i) {
    const quint8 on = m_pBoxes[i]->isChecked() ? 1 : 0;
    changed = changed || on != m_Enables[i];
    m_Enables[i] = on;
  }
  changed = changed || spValue->value() != m_dWidth || cbType->currentIndex() != m_iUnit;
  m_dWidth = spValue->value();
  m_iUnit = cbType->currentIndex();
  if (changed)
    accept();
  else
    reject();
}

void SWGlitchFilter::on_pbCancel_clicked() { reject(); }
