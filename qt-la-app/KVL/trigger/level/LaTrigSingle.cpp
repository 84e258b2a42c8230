#include "trigger/level/LaTrigSingle.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "trigger/level/LaChannelTrigger.h"
#include "trigger/level/LaLabelModel.h"
#include "trigger/level/LaLabelModelItemDelegate.h"
#include "trigger/level/ZqHorTabWidget.h"
#include "trigger/record/LevelTriggerImage.h"

LaTrigSingle::LaTrigSingle(LaTrigRecord* record, int channelCount, bool highRate, QWidget* parent)
    : VirtualMultiTrig_UI(record, parent), m_highRateAtConstruction(highRate) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // The masks hold 128 channels: four pods at most.
  const int n = std::clamp(channelCount, 0, LaTrigBlock::kChannels);
  const int h = highRate ? 1 : 0;
  LaTrigBlock recordBlock;
  if (record)
    std::memcpy(recordBlock.bytes, record->block(), LaTrigBlock::kSize);
  else
    recordBlock.Reset();

  auto connectPod = [this](LaChannelTrigger* pod) {
    connect(pod, &LaChannelTrigger::sig_SelEdgeTrig, this, &LaTrigSingle::on_SelEdgeTrig);
  };
  if (n > 32) {
    m_podTabs = new ZqHorTabWidget(m_tbChannel);
    m_hlChannel->addWidget(m_podTabs);
    m_podTabs->SetTabButtonColors(false);
    const int pods = (n + 31) / 32;
    for (int i = 0; i < pods && i < 4 && 32 * h + 32 * i < n; ++i) {
      const int count = std::min(32, n - 32 * i);
      auto* pod = new LaChannelTrigger(count, 32 * i, highRate, m_podTabs);
      pod->SetFromTrigMasks(0, &recordBlock, highRate);
      connectPod(pod);
      m_podTabs->AddTab(QStringLiteral("POD %1").arg(QChar(char('A' + h + i))), pod);
      m_pods[size_t(i)] = pod;
    }
  } else {
    auto* pod = new LaChannelTrigger(n, 0, highRate, m_tbChannel);
    pod->SetFromTrigMasks(0, &recordBlock, highRate);
    connectPod(pod);
    m_pods[0] = pod;
  }

  m_spPassCount->setRange(0, kMaxPassCount);
  m_spPassCount->setValue(record ? std::clamp(record->passCount(), 0, kMaxPassCount) : 0);
  m_spPassCount->setEnabled(true);
  m_lbPassCount->setEnabled(true);

  m_cbTrigDelayUnit->addItems(
      {QStringLiteral("ns"), QStringLiteral("us"), QStringLiteral("ms"), QStringLiteral("s")});
  m_edTrigDelay->hide();
  m_lbTrigDelay->hide();
  m_cbTrigDelayUnit->hide();

  m_tbSelectType->setCurrentIndex(0);
  QMetaObject::connectSlotsByName(this);
}

LaTrigSingle::~LaTrigSingle() {
  delete m_labelModel;
  delete m_labelDelegate;
  for (LaChannelTrigger* pod : m_pods) {
    if (pod) {
      pod->close();
      delete pod;
    }
  }
}

void LaTrigSingle::BuildForm() {
  setObjectName(QStringLiteral("LaTrigSingle"));
  setFont(QFont(QStringLiteral("Arial"), 9));
  resize(500, 454);
  setMinimumSize(500, 0);
  setMaximumSize(500, 520);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setWindowTitle(QStringLiteral("Dialog"));

  m_tbSelectType = new QTabWidget(this);
  m_tbSelectType->setObjectName(QStringLiteral("tbSelectType"));
  m_tbSelectType->setGeometry(QRect(QPoint(11, 11), QPoint(491, 341)));
  m_tbChannel = new QWidget;
  m_tbChannel->setObjectName(QStringLiteral("tbChannel"));
  m_hlChannel = new QVBoxLayout(m_tbChannel);
  m_hlChannel->setObjectName(QStringLiteral("hlChannel"));
  m_tbSelectType->addTab(m_tbChannel, tr("Channel"));
  auto* tbLabel = new QWidget;
  tbLabel->setObjectName(QStringLiteral("tbLabel"));
  auto* labelLayout = new QVBoxLayout(tbLabel);
  labelLayout->setObjectName(QStringLiteral("verticalLayout_4"));
  labelLayout->setContentsMargins(5, 5, 5, 5);
  m_tbLabelSetting = new QTableView(tbLabel);
  m_tbLabelSetting->setObjectName(QStringLiteral("tbLabelSetting"));
  m_tbLabelSetting->setEditTriggers(QAbstractItemView::AllEditTriggers);
  labelLayout->addWidget(m_tbLabelSetting);
  m_tbSelectType->addTab(tbLabel, tr("Label"));

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(QRect(QPoint(10, 390), QPoint(490, 405)));
  line->setFont(QFont(QStringLiteral("Arial"), 10));

  auto* layoutWidget = new QWidget(this);
  layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
  layoutWidget->setGeometry(QRect(QPoint(10, 350), QPoint(490, 380)));
  auto* row = new QHBoxLayout(layoutWidget);
  row->setSpacing(2);
  row->setContentsMargins(0, 0, 0, 0);
  m_lbTrigDelay = new QLabel(tr("Trigger Delay"), layoutWidget);
  m_lbTrigDelay->setObjectName(QStringLiteral("lbTrigDelay"));
  m_lbTrigDelay->setFixedWidth(100);
  m_edTrigDelay = new QLineEdit(layoutWidget);
  m_edTrigDelay->setObjectName(QStringLiteral("edTrigDelay"));
  m_cbTrigDelayUnit = new QComboBox(layoutWidget);
  m_cbTrigDelayUnit->setObjectName(QStringLiteral("cbTrigDelayUnit"));
  m_cbTrigDelayUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_cbTrigDelayUnit->setMinimumContentsLength(3);
  m_lbPassCount = new QLabel(tr("Pass Count"), layoutWidget);
  m_lbPassCount->setObjectName(QStringLiteral("lbPassCount"));
  m_lbPassCount->setFixedWidth(100);
  m_spPassCount = new QSpinBox(layoutWidget);
  m_spPassCount->setObjectName(QStringLiteral("spPassCount"));
  m_spPassCount->setMaximumWidth(75);
  row->addWidget(m_lbTrigDelay);
  row->addWidget(m_edTrigDelay);
  row->addWidget(m_cbTrigDelayUnit);
  row->addStretch();
  row->addWidget(m_lbPassCount);
  row->addWidget(m_spPassCount);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("horizontalLayoutWidget"));
  buttons->setGeometry(QRect(QPoint(10, 410), QPoint(490, 440)));
  auto* brow = new QHBoxLayout(buttons);
  brow->setContentsMargins(0, 0, 0, 0);
  auto makeButton = [buttons](const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(text, buttons);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(80);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setAutoDefault(false);
    return b;
  };
  brow->addWidget(makeButton("bnDefault", tr("Default"), ":/icon/res/XWT_BTN_DEFAULT.png"));
  brow->addStretch();
  brow->addWidget(makeButton("bnOK", tr("OK"), ":/icon/res/XWT_BTN_OK.png"));
  brow->addWidget(makeButton("bnCancel", tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png"));
}

void LaTrigSingle::LoadTrigBlock(const LaTrigBlock* block) {
  if (!block) return;
  m_block = *block;
  for (LaChannelTrigger* pod : m_pods)
    if (pod) pod->SetFromTrigMasks(0, &m_block, m_highRateAtConstruction);
  if (m_labelModel) m_labelModel->SetTriggerRecord(&m_block);
}

LaTrigBlock* LaTrigSingle::GetTrigBlock(LaTrigBlock* out) {
  if (m_tbSelectType->currentIndex() == 1 && m_labelModel) m_labelModel->CopyLabelBlocks(&m_block);
  if (out) *out = m_block;
  return out;
}

void LaTrigSingle::SetLabelSource(const TrigLabelSource* source) {
  VirtualMultiTrig_UI::SetLabelSource(source);
  delete m_labelModel;
  delete m_labelDelegate;
  m_labelModel = new LaLabelModel(source, &m_block, 0, m_highRateAtConstruction, this);
  m_labelDelegate = new LaLabelModelItemDelegate(m_labelModel, m_tbLabelSetting, this);
  m_tbLabelSetting->setModel(m_labelModel);
  m_tbLabelSetting->setItemDelegate(m_labelDelegate);
  const QFontMetrics fm(font());
  m_tbLabelSetting->setColumnWidth(0, 15 * fm.horizontalAdvance(QLatin1Char('M')));
  m_tbLabelSetting->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Channel")) + 15);
  m_tbLabelSetting->setColumnWidth(2, 15 * fm.horizontalAdvance(QLatin1Char('M')));
}

void LaTrigSingle::LoadPageSettings(TrigPageSettings* settings) {
  VirtualMultiTrig_UI::LoadPageSettings(settings);
  if (!settings) return;
  m_loading = true;
  const int tab = settings->bytes[0];
  if (tab < m_tbSelectType->count()) m_tbSelectType->setCurrentIndex(tab);
  m_loading = false;
}

void LaTrigSingle::on_bnOK_clicked() {
  const int t = m_tbSelectType->currentIndex();
  m_block.Reset();
  if (t == 0) {
    for (LaChannelTrigger* pod : m_pods)
      if (pod) pod->GetTrigMasks(0, &m_block, m_highRateAtConstruction);
  } else if (m_labelModel) {
    m_labelModel->CopyLabelBlocks(&m_block);
  }
  m_block.setWord16(LaTrigBlock::kLevelWordsOffset, 1);
  m_block.setWord16(LaTrigBlock::kGroupBitsOffset, 1);
  m_block.setWord16(LaTrigBlock::kFinalLevelOffset, 1);
  if (m_pageSettings) m_pageSettings->bytes[0] = uint8_t(t);
  m_passCount = m_spPassCount->value();
  if (m_record) m_record->setPassCount(m_passCount);

  const double delay =
      m_edTrigDelay->text().toDouble() * std::pow(1000.0, m_cbTrigDelayUnit->currentIndex() + 1);
  if (!(delay > 0))
    m_triggerDelay = 0;
  else if (delay >= 9223372036854775808.0)
    m_triggerDelay = uint64_t(delay - 9223372036854775808.0) + (uint64_t(1) << 63);
  else
    m_triggerDelay = uint64_t(delay);

  m_triggerChannels = LevelTriggerImage::TriggerChannels(m_block);
  accept();
}

void LaTrigSingle::on_bnCancel_clicked() { reject(); }

void LaTrigSingle::on_bnDefault_clicked() {
  for (LaChannelTrigger* pod : m_pods)
    if (pod) pod->SetAllAny();
  if (m_labelModel) m_labelModel->ClearTriggerRecord();
  m_spPassCount->setValue(0);
  m_edTrigDelay->setText(QStringLiteral("0"));
  m_cbTrigDelayUnit->setCurrentIndex(0);
}

void LaTrigSingle::on_tbSelectType_currentChanged(int index) {
  if (!m_labelModel || m_loading) return;
  LaTrigBlock scratch;
  scratch.Reset();
  if (index == 0) {
    m_labelModel->CopyLabelBlocks(&scratch);
    if (!m_podTabs) FitSinglePod();
  } else {
    for (LaChannelTrigger* pod : m_pods)
      if (pod) pod->GetTrigMasks(0, &scratch, m_highRateAtConstruction);
  }
  LoadTrigBlock(&scratch);
}

void LaTrigSingle::on_tbLabelSetting_clicked(const QModelIndex& index) {
  if (index.isValid() && m_labelModel) m_tbLabelSetting->edit(m_labelModel->index(index.row(), 2));
}

void LaTrigSingle::on_SelEdgeTrig() {
  for (LaChannelTrigger* pod : m_pods)
    if (pod && pod != sender()) pod->ClearEdges();
}

void LaTrigSingle::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LaTrigSingle::FitSinglePod() {
  if (!m_podTabs && m_pods[0]) m_pods[0]->setGeometry(m_tbChannel->rect());
}

void LaTrigSingle::resizeEvent(QResizeEvent* event) {
  VirtualMultiTrig_UI::resizeEvent(event);
  FitSinglePod();
}

void LaTrigSingle::showEvent(QShowEvent* event) {
  VirtualMultiTrig_UI::showEvent(event);
  FitSinglePod();
}
