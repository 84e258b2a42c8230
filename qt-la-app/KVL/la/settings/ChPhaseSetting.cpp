#include "la/settings/ChPhaseSetting.h"

#include "la/settings/ChPhaseHist.h"
#include "la/settings/LaPhaseModelItemDelegate.h"
#include "la/settings/PhaseSetLabelModel.h"
#include "la/settings/PhaseSettingTab.h"
#include "trigger/level/ZqHorTabWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

ChPhaseSetting::ChPhaseSetting(int slot, int channelCount, bool highRate, WaveformArea* area,
                               const ChannelDeskewTable* table, bool labelView, const qint32* podThresholds,
                               int thresholdCount, QWidget* parent)
    : QDialog(parent),
      m_pArea(area),
      m_iChannelCount(qBound(1, channelCount, ChannelDeskewTable::kChannels)),
      m_fHighRate(highRate),
      m_iSlot(slot) {
  if (table) m_Table = *table;
  for (int i = 0; podThresholds && i < thresholdCount; ++i) m_Thresholds.push_back(podThresholds[i]);
  setWindowTitle(tr("Channel Deskew Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(702, 475);
  auto* top = new QVBoxLayout(this);
  tbSelectType = new QTabWidget(this);
  tbSelectType->setObjectName("tbSelectType");
  tbSelectType->setFont(QFont("Arial", 10));
  auto* tbChannel = new QWidget(tbSelectType);
  tbChannel->setObjectName("tbChannel");
  auto* hlChannel = new QVBoxLayout(tbChannel);
  hlChannel->setObjectName("hlChannel");
  auto* tbLabel = new QWidget(tbSelectType);
  tbLabel->setObjectName("tbLabel");
  auto* labelLayout = new QVBoxLayout(tbLabel);
  labelLayout->setContentsMargins(5, 5, 5, 5);
  tbLabelSetting = new QTableView(tbLabel);
  tbLabelSetting->setObjectName("tbLabelSetting");
  tbLabelSetting->setFont(QFont("Arial"));
  tbLabelSetting->setEditTriggers(QAbstractItemView::AllEditTriggers);
  labelLayout->addWidget(tbLabelSetting);
  tbSelectType->addTab(tbChannel, tr("Channel"));
  tbSelectType->addTab(tbLabel, tr("Label"));
  top->addWidget(tbSelectType, 1);
  auto* autoRow = new QHBoxLayout();
  autoRow->addStretch(1);
  bnShowHist = new QPushButton(QIcon(":/icon/res/XWT_Run.png"), tr("Auto"), this);
  bnShowHist->setObjectName("bnShowHist");
  autoRow->addWidget(bnShowHist);
  top->addLayout(autoRow);
  auto* buttons = new QHBoxLayout();
  bnResetAll = new QPushButton(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"), tr("Reset All"), this);
  bnResetAll->setObjectName("bnResetAll");
  bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  bnOK->setObjectName("bnOK");
  bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  bnCancel->setObjectName("bnCancel");
  buttons->addWidget(bnResetAll);
  buttons->addStretch(1);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  top->addLayout(buttons);

  m_pPodTabs = new ZqHorTabWidget(tbChannel);
  hlChannel->addWidget(m_pPodTabs);
  m_pPodTabs->SetTabButtonColors(false);
  const int pods = (m_iChannelCount + 31) / 32;
  for (int p = 0; p < pods; ++p) {
    const QChar letter('A' + p);
    auto* page = new PhaseSettingTab(qMin(m_iChannelCount - 32 * p, 32), 32 * p, letter, m_pPodTabs);
    page->SetValues(m_Table);
    m_pPodTabs->AddTab(tr("POD ") + letter, page);
    m_Pages.push_back(page);
  }
  m_pModel = new PhaseSetLabelModel(area, highRate, tbLabel);
  m_pDelegate = new LaPhaseModelItemDelegate(tbLabel);
  m_pModel->SetTable(m_Table);
  tbLabelSetting->setModel(m_pModel);
  tbLabelSetting->setItemDelegate(m_pDelegate);
  tbLabelSetting->setColumnWidth(0, 150);
  tbLabelSetting->setColumnWidth(1, 150);
  tbLabelSetting->setColumnWidth(2, 200);
  tbSelectType->setCurrentIndex(labelView ? 1 : 0);
  QMetaObject::connectSlotsByName(this);
}

ChPhaseSetting::~ChPhaseSetting() {
  if (m_pHist) m_pHist->close();
  delete m_pHist;
}

ChannelDeskewTable* ChPhaseSetting::GetDeskewTable(ChannelDeskewTable* out) const {
  if (out) *out = m_Table;
  return out;
}

bool ChPhaseSetting::IsLabelView() const { return tbSelectType->currentIndex() == 1; }

void ChPhaseSetting::CollectPages() {
  for (PhaseSettingTab* page : m_Pages) page->CollectValues(&m_Table);
}

void ChPhaseSetting::LoadPages() {
  for (PhaseSettingTab* page : m_Pages) page->SetValues(m_Table);
}

void ChPhaseSetting::RefreshFromView() {
  if (IsLabelView())
    m_Table = m_pModel->Table();
  else
    CollectPages();
}

void ChPhaseSetting::on_tbSelectType_tabBarClicked(int index) {
  if (index != 0) {
    CollectPages();
    m_pModel->SetTable(m_Table);
  } else {
    m_Table = m_pModel->Table();
    LoadPages();
  }
  emit sigUpdateDisplayType(index);
}

void ChPhaseSetting::on_bnResetAll_clicked() {
  m_Table = ChannelDeskewTable();
  LoadPages();
  m_pModel->SetTable(m_Table);
}

void ChPhaseSetting::on_bnOK_clicked() {
  RefreshFromView();
  accept();
}

void ChPhaseSetting::on_bnCancel_clicked() { reject(); }

void ChPhaseSetting::SendValuesToHist() {
  RefreshFromView();
  std::vector<qint32> values(size_t(m_iChannelCount), 0);
  for (int c = 0; c < m_iChannelCount; ++c)
    values[size_t(c)] = m_Table.steps[c] * ChannelDeskewTable::kStepPs;
  m_pHist->SetInitialValues(values.data(), m_iChannelCount);
}

void ChPhaseSetting::on_bnShowHist_clicked() {
  if (!m_pHist) {
    m_pHist = new ChPhaseHist(m_iSlot, m_pArea, m_iChannelCount, m_fHighRate, m_Thresholds.data(),
                              int(m_Thresholds.size()), this);
    connect(m_pHist, &ChPhaseHist::sig_UpdateTuningInfo, this, &ChPhaseSetting::on_ChannelTuningUpdated);
    connect(this, &ChPhaseSetting::sigUpdateDisplayType, m_pHist, &ChPhaseHist::onUpdateDisplayType);
  }
  if (m_pHist->isVisible()) {
    m_pHist->hide();
    return;
  }
  SendValuesToHist();
  emit sigUpdateDisplayType(tbSelectType->currentIndex());
  m_pHist->exec();
}

void ChPhaseSetting::on_ChannelTuningUpdated(qint32* values, int count) {
  for (int c = 0; values && c < qMin(count, m_iChannelCount); ++c)
    if (values[c] != ChannelDeskewTable::kNoResult)
      m_Table.steps[c] = qint8(values[c] / ChannelDeskewTable::kStepPs);
  LoadPages();
  m_pModel->SetTable(m_Table);
}
