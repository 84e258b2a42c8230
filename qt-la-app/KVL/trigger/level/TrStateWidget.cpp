#include "trigger/level/TrStateWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "trigger/level/LaChannelTrigger.h"
#include "trigger/level/LaLabelModel.h"
#include "trigger/level/LaLabelModelItemDelegate.h"
#include "trigger/level/ZqHorTabWidget.h"
#include "trigger/record/MultiTrigLayout.h"

TrStateWidget::TrStateWidget(int state, LaTrigBlock* block, uint8_t* pageSettings, int channelCount,
                             bool highRate, QWidget* parent)
    : QWidget(parent),
      m_pageSettings(pageSettings),
      m_block(block),
      m_state(std::clamp(state, 0, LaTrigBlock::kLevels - 1)),
      m_channelCount(highRate ? 32 : std::clamp(channelCount, 0, LaTrigBlock::kChannels)),
      m_highRate(highRate) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_podTabs = new ZqHorTabWidget(m_tabChannelSel->widget(0));
  m_hlChTab->addWidget(m_podTabs);
  m_podTabs->SetTabButtonColors(false);
  const int pods = std::min(4, (m_channelCount + 31) / 32);
  for (int i = 0; i < pods; ++i) {
    auto* pod = new LaChannelTrigger(std::min(32, m_channelCount - 32 * i), 32 * i, highRate, m_podTabs);
    pod->SetFromTrigMasks(m_state, m_block, highRate);
    connect(pod, &LaChannelTrigger::sig_SelEdgeTrig, this, &TrStateWidget::on_SelEdgeTrig);
    m_podTabs->AddTab(QStringLiteral("POD %1").arg(QChar(char((highRate ? 'B' : 'A') + i))), pod);
    m_pods[size_t(i)] = pod;
  }
  if (m_pageSettings) {
    const int page = m_pageSettings[MultiTrigLayout::kPages + m_state];
    if (page < m_tabChannelSel->count()) m_tabChannelSel->setCurrentIndex(page);
  }
  m_lbStateNum->setText(QStringLiteral("P%1").arg(m_state + 1));
  QMetaObject::connectSlotsByName(this);
  adjustSize();
}

TrStateWidget::~TrStateWidget() {
  delete m_labelModel;
  delete m_labelDelegate;
}

void TrStateWidget::BuildForm() {
  setObjectName(QStringLiteral("TrStateWidget"));
  resize(589, 408);
  setWindowTitle(QStringLiteral("Form"));
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("verticalLayout"));
  outer->setSpacing(5);
  outer->setContentsMargins(0, 0, 0, 0);
  m_lbStateNum = new QLabel(QStringLiteral("State 1"), this);
  m_lbStateNum->setObjectName(QStringLiteral("lbStateNum"));
  m_lbStateNum->setFont(QFont(QStringLiteral("Arial"), 9));
  outer->addWidget(m_lbStateNum);
  m_tabChannelSel = new QTabWidget(this);
  m_tabChannelSel->setObjectName(QStringLiteral("tabChannelSel"));
  m_tabChannelSel->setMinimumSize(500, 350);
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("tab"));
  m_hlChTab = new QHBoxLayout(tab);
  m_hlChTab->setObjectName(QStringLiteral("hlChTab"));
  m_hlChTab->setSpacing(2);
  m_hlChTab->setContentsMargins(7, 5, 7, 5);
  m_tabChannelSel->addTab(tab, tr("Channel"));
  auto* labelPage = new QWidget;
  labelPage->setObjectName(QStringLiteral("tabLabelSetting"));
  auto* labelLayout = new QVBoxLayout(labelPage);
  labelLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  labelLayout->setContentsMargins(5, 5, 5, 5);
  m_tbLabelSetting = new QTableView(labelPage);
  m_tbLabelSetting->setObjectName(QStringLiteral("tbLabelSetting"));
  m_tbLabelSetting->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tbLabelSetting->setSelectionBehavior(QAbstractItemView::SelectRows);
  labelLayout->addWidget(m_tbLabelSetting);
  m_tabChannelSel->addTab(labelPage, tr("Label"));
  outer->addWidget(m_tabChannelSel);
  auto* row = new QHBoxLayout;
  row->setObjectName(QStringLiteral("horizontalLayout"));
  auto* bnDefault = new QPushButton(tr("Default"), this);
  bnDefault->setObjectName(QStringLiteral("bnDefault"));
  bnDefault->setMinimumWidth(80);
  bnDefault->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_DEFAULT.png")));
  bnDefault->setAutoDefault(false);
  row->addWidget(bnDefault);
  row->addStretch();
  outer->addLayout(row);
  m_tabChannelSel->setCurrentIndex(1);
}

void TrStateWidget::SetLabelSource(const TrigLabelSource* source) {
  m_labelSource = source;
  delete m_labelModel;
  delete m_labelDelegate;
  m_labelModel = new LaLabelModel(source, m_block, m_state, m_highRate, this);
  m_labelDelegate = new LaLabelModelItemDelegate(m_labelModel, m_tbLabelSetting, this);
  m_tbLabelSetting->setModel(m_labelModel);
  m_tbLabelSetting->setItemDelegate(m_labelDelegate);
  const QFontMetrics fm(font());
  m_tbLabelSetting->setColumnWidth(0, 15 * fm.horizontalAdvance(QLatin1Char('M')));
  m_tbLabelSetting->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Channel")) + 15);
  m_tbLabelSetting->setColumnWidth(2, 15 * fm.horizontalAdvance(QLatin1Char('M')));
}

void TrStateWidget::WritePods(LaTrigBlock* block) const {
  // The first pod's widget clears the state's masks, the others add bits;
  // without pods the state is left empty (all channels don't care).
  if (!m_pods[0]) block->clearLevel(m_state);
  for (LaChannelTrigger* pod : m_pods)
    if (pod) pod->GetTrigMasks(m_state, block, m_highRate);
}

void TrStateWidget::WriteConditions(LaTrigBlock* block) {
  if (!block) return;
  if (m_tabChannelSel->currentIndex() == 1 && m_labelModel)
    m_labelModel->CopyLabelBlocks(block);
  else
    WritePods(block);
  if (m_pageSettings)
    m_pageSettings[MultiTrigLayout::kPages + m_state] = uint8_t(m_tabChannelSel->currentIndex());
}

void TrStateWidget::on_tabChannelSel_currentChanged(int index) {
  if (!m_labelModel || !m_labelSource || !m_block) return;
  LaTrigBlock scratch = *m_block;
  if (index != 0) {
    WritePods(&scratch);
    m_labelModel->SetTriggerRecord(&scratch);
  } else {
    m_labelModel->CopyLabelBlocks(&scratch);
    for (LaChannelTrigger* pod : m_pods)
      if (pod) pod->SetFromTrigMasks(m_state, &scratch, m_highRate);
  }
}

void TrStateWidget::on_bnDefault_clicked() {
  for (LaChannelTrigger* pod : m_pods)
    if (pod) pod->SetAllAny();
  if (m_labelModel) m_labelModel->ClearTriggerRecord();
}

void TrStateWidget::on_tbLabelSetting_clicked(const QModelIndex& index) {
  if (index.isValid() && m_labelModel) m_tbLabelSetting->edit(m_labelModel->index(index.row(), 2));
}

void TrStateWidget::on_SelEdgeTrig() {
  for (LaChannelTrigger* pod : m_pods)
    if (pod && pod != sender()) pod->ClearEdges();
}
