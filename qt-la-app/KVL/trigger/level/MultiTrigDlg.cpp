#include "trigger/level/MultiTrigDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "core/TriggerClockRate.h"
#include "trigger/level/MultiTrigItem.h"
#include "trigger/level/TrStateWidget.h"
#include "trigger/level/TrigDialogButtons.h"
#include "trigger/level/ZqPushButton.h"
#include "trigger/record/LevelTriggerImage.h"
#include "trigger/record/MultiTrigLayout.h"

namespace {

const QString kSelectedStyle = QStringLiteral("background-color: rgb(255,204,153)");
const char* const kFirstLevel = "   IF";
const char* const kOtherLevel = "OR IF";

}  // namespace

MultiTrigDlg::MultiTrigDlg(LaTrigRecord* record, int channelCount, bool highRate, QWidget* parent)
    : VirtualMultiTrig_UI(record, parent),
      m_channelCount(std::clamp(channelCount, 0, LaTrigBlock::kChannels)),
      m_highRateMode(highRate) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_spPassCount->setRange(0, kMaxPassCount);

  if (record) {
    std::memcpy(m_blockCopy.bytes, record->block(), LaTrigBlock::kSize);
    std::memcpy(m_layout, record->bytes + LaTrigRecord::kPageSettingsOffset, sizeof m_layout);
  } else {
    m_blockCopy.Reset();
    std::memset(m_layout, 0, sizeof m_layout);
  }
  m_highRate = highRate;
  auto* end = new MultiTrigItem;
  end->kind = MultiTrigItem::EndMarker;
  auto* sequence = new MultiTrigItem;
  sequence->kind = MultiTrigItem::Sequence;
  m_items << end << sequence;
  m_cbSeqCond->addItems(
      {tr("Sample Clock"), tr("Custom Rising"), tr("Custom Falling"), tr("Custom Changing")});

  uint8_t& sequenceByte = m_blockCopy.bytes[MultiTrigLayout::kSequenceByteOffset];
  m_clockFlag = (sequenceByte & 0x80) != 0;
  std::memset(m_clockRecord.bytes, 0xFF, StateClockSetting::kSize);
  m_clockRecord.bytes[2] = m_clockRecord.bytes[3] = 0;
  switch (m_layout[MultiTrigLayout::kSequenceCondition]) {
    case 1:
      m_clockRecord.bytes[0] = 1, m_clockRecord.bytes[1] = 0;
      break;
    case 2:
      m_clockRecord.bytes[0] = 0, m_clockRecord.bytes[1] = 1;
      break;
    case 3:
      m_clockRecord.bytes[0] = 1, m_clockRecord.bytes[1] = 1;
      break;
    default:
      sequenceByte = 0;
      break;
  }
  BuildSequenceMenu();
  m_passCount = record ? std::clamp(record->passCount(), 0, kMaxPassCount) : 0;
  ApplyFonts();
  m_cbTrigDelayUnit->addItems(
      {QStringLiteral("ns"), QStringLiteral("us"), QStringLiteral("ms"), QStringLiteral("s")});
  m_lbTrigDelay->hide();
  m_edTrigDelay->hide();
  m_cbTrigDelayUnit->hide();
  const uint64_t rate = record ? record->sampleRate() : 0;
  if (TriggerClockRate(rate) < rate) m_gbSequence->setEnabled(false);
  QMetaObject::connectSlotsByName(this);
  // A layout from elsewhere (a state index beyond the 16 conditions, kinds
  // out of order) cannot be rebuilt: the dialog starts from Default.
  if (m_layout[MultiTrigLayout::kStored] && MultiTrigLayout::IsValid(m_layout))
    onReloadVar();
  else
    on_bnDefault_clicked();
}

MultiTrigDlg::~MultiTrigDlg() {
  for (MultiTrigItem* item : m_items) {
    delete item->stateWidget;
    delete item->label;
    delete item->stateButton;
    delete item->addButton;
    delete item->deleteButton;
    delete item;
  }
}

void MultiTrigDlg::BuildForm() {
  setObjectName(QStringLiteral("MultiTrigDlg"));
  setFont(QFont(QStringLiteral("Arial")));
  resize(666, 551);
  setMinimumWidth(650);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* outer = new QVBoxLayout(this);
  m_lbTrigResult = new QLabel(this);
  m_lbTrigResult->setObjectName(QStringLiteral("lbTrigResult"));
  m_lbTrigResult->setMinimumHeight(138);
  // The picture follows the label's width, not the other way round.
  m_lbTrigResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  outer->addWidget(m_lbTrigResult);

  auto* columns = new QHBoxLayout;
  m_wdIfControl = new QWidget(this);
  m_wdIfControl->setObjectName(QStringLiteral("wdIfControl"));
  m_wdIfControl->setMinimumWidth(300);
  m_vlIfControl = new QVBoxLayout(m_wdIfControl);
  m_vlIfControl->setObjectName(QStringLiteral("vlIfControl"));
  m_vlIfControl->setSpacing(5);
  auto* addRow = new QHBoxLayout;
  m_bnAddNewOrIf = new QPushButton(QStringLiteral("OR IF"), m_wdIfControl);
  m_bnAddNewOrIf->setObjectName(QStringLiteral("bnAddNewOrIf"));
  m_bnAddNewOrIf->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
  m_bnAddNewOrIf->setIconSize(QSize(12, 12));
  m_bnAddNewOrIf->setAutoDefault(false);
  addRow->addWidget(m_bnAddNewOrIf);
  addRow->addStretch();
  m_vlIfControl->addLayout(addRow);
  m_gbSequence = new QGroupBox(tr("Sequence by"), m_wdIfControl);
  m_gbSequence->setObjectName(QStringLiteral("gbSequence"));
  m_gbSequence->setMinimumHeight(60);
  auto* seqRow = new QHBoxLayout(m_gbSequence);
  m_cbSeqCond = new QComboBox(m_gbSequence);
  m_cbSeqCond->setObjectName(QStringLiteral("cbSeqCond"));
  m_cbSeqCond->setMinimumHeight(25);
  m_lbChannel = new QLabel(tr("on"), m_gbSequence);
  m_lbChannel->setObjectName(QStringLiteral("lbChannel"));
  m_bnSeqChannel = new QPushButton(QStringLiteral("A0"), m_gbSequence);
  m_bnSeqChannel->setObjectName(QStringLiteral("bnSeqChannel"));
  m_bnSeqChannel->setAutoDefault(false);
  seqRow->addWidget(m_cbSeqCond);
  seqRow->addWidget(m_lbChannel);
  seqRow->addWidget(m_bnSeqChannel);
  seqRow->addStretch();
  m_vlIfControl->addWidget(m_gbSequence);
  m_vlIfControl->addStretch();
  columns->addWidget(m_wdIfControl, 1);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  columns->addWidget(line);
  m_wdStateContent = new QWidget(this);
  m_wdStateContent->setObjectName(QStringLiteral("wdStateContent"));
  m_wdStateContent->setMinimumWidth(300);
  m_vlStateContent = new QVBoxLayout(m_wdStateContent);
  m_vlStateContent->setObjectName(QStringLiteral("vlStateContent"));
  m_vlStateContent->setSizeConstraint(QLayout::SetFixedSize);
  columns->addWidget(m_wdStateContent, 1);
  outer->addLayout(columns);

  auto* bottom = new QHBoxLayout;
  m_lbTrigDelay = new QLabel(tr("Trigger Delay"), this);
  m_lbTrigDelay->setObjectName(QStringLiteral("lbTrigDelay"));
  m_edTrigDelay = new QLineEdit(this);
  m_edTrigDelay->setObjectName(QStringLiteral("edTrigDelay"));
  m_cbTrigDelayUnit = new QComboBox(this);
  m_cbTrigDelayUnit->setObjectName(QStringLiteral("cbTrigDelayUnit"));
  m_cbTrigDelayUnit->setMinimumContentsLength(3);
  auto* passLabel = new QLabel(tr("Pass Count"), this);
  passLabel->setObjectName(QStringLiteral("label"));
  m_spPassCount = new QSpinBox(this);
  m_spPassCount->setObjectName(QStringLiteral("spPassCount"));
  bottom->addWidget(m_lbTrigDelay);
  bottom->addWidget(m_edTrigDelay);
  bottom->addWidget(m_cbTrigDelayUnit);
  bottom->addStretch();
  bottom->addWidget(passLabel);
  bottom->addWidget(m_spPassCount);
  outer->addLayout(bottom);
  outer->addLayout(MakeTrigDialogButtons(this));
}

void MultiTrigDlg::BuildSequenceMenu() {
  m_seqMenu = new QMenu(this);
  const int pods = m_highRateMode ? 1 : m_channelCount / 32;
  for (int pod = 0; pod < pods; ++pod) {
    const QChar letter(char((m_highRateMode ? 'B' : 'A') + pod));
    QMenu* sub = m_seqMenu->addMenu(QStringLiteral("POD %1").arg(letter));
    for (int ch = 0; ch < 32; ++ch) {
      QAction* a = sub->addAction(QStringLiteral("CH %1").arg(ch));
      a->setData(m_highRateMode ? ch : pod * 32 + ch);
    }
  }
}

void MultiTrigDlg::ApplyFonts() {
  const QFont f(QStringLiteral("Arial"), 9);
  setFont(f);
  for (QWidget* w : findChildren<QWidget*>()) w->setFont(f);
}

QString MultiTrigDlg::ChannelName(int channel) const {
  const QChar letter(char((m_highRateMode ? 'B' : 'A') + channel / 32));
  return QStringLiteral("%1%2").arg(letter).arg(channel % 32);
}

void MultiTrigDlg::ApplySequenceMode(uint8_t* sentBlock, int clockMode, uint64_t sampleRate,
                                     const LaTrigRecord* record) {
  MultiTrigLayout::ApplySequenceMode(sentBlock, clockMode, sampleRate, record);
}

void MultiTrigDlg::LoadTrigBlock(const LaTrigBlock* block) {
  if (block) m_blockCopy = *block;
}

LaTrigBlock* MultiTrigDlg::GetTrigBlock(LaTrigBlock* out) {
  if (out) *out = m_blockCopy;
  return out;
}

void MultiTrigDlg::SetLabelSource(const TrigLabelSource* source) {
  VirtualMultiTrig_UI::SetLabelSource(source);
  for (MultiTrigItem* item : m_items)
    if (item->stateWidget) item->stateWidget->SetLabelSource(source);
}

void MultiTrigDlg::SetClockRecord(const StateClockSetting* record, int clockMode) {
  VirtualMultiTrig_UI::SetClockRecord(record, clockMode);
  if (clockMode == 0 && m_sampleRate < MultiTrigLayout::kSequenceRateLimit) {
    if (!m_menuAttached) {
      m_bnSeqChannel->setMenu(m_seqMenu);
      connect(m_seqMenu, &QMenu::triggered, this, &MultiTrigDlg::onActionSeqChannelSelected);
      m_menuAttached = true;
    }
  } else {
    m_gbSequence->hide();
    m_cbSeqCond->setCurrentIndex(0);
  }
}

int MultiTrigDlg::TakeStateIndex(int stateIndex) {
  if (stateIndex < 0) {
    for (int k = 0; k < LaTrigBlock::kLevels; ++k) {
      if (!(m_usedStates & (1u << k))) {
        m_usedStates |= uint16_t(1u << k);
        return k;
      }
    }
    return -1;
  }
  if (stateIndex >= LaTrigBlock::kLevels) return -1;
  m_usedStates |= uint16_t(1u << stateIndex);
  return stateIndex;
}

int MultiTrigDlg::FirstPositionOf(int kind) const {
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items[i]->kind == kind) return i;
  return -1;
}

MultiTrigItem* MultiTrigDlg::MakeRow(int kind, int stateIndex, const QString& text) {
  auto* item = new MultiTrigItem;
  item->kind = kind;
  item->state = stateIndex;
  item->layout = new QHBoxLayout;
  item->layout->setSpacing(10);
  const QFont f(QStringLiteral("Arial"), 9);
  item->label = new QLabel(text, m_wdIfControl);
  item->label->setFont(f);
  item->stateButton = new ZqPushButton(m_wdIfControl);
  item->stateButton->setText(QStringLiteral("P%1").arg(stateIndex + 1));
  item->stateButton->setMinimumSize(130, 25);
  item->stateButton->setFont(f);
  item->stateButton->setAutoDefault(false);
  item->stateButton->id = stateIndex;
  item->stateButton->flag = 1;
  item->stateButton->installEventFilter(this);
  item->addButton = new ZqPushButton(m_wdIfControl);
  item->addButton->setIcon(QIcon(QStringLiteral(":icon/res/AddCross.png")));
  item->addButton->setIconSize(QSize(12, 12));
  item->addButton->setAutoDefault(false);
  item->deleteButton = new ZqPushButton(m_wdIfControl);
  item->deleteButton->setIcon(QIcon(QStringLiteral(":icon/res/XWT_Close_Red.png")));
  item->deleteButton->setIconSize(QSize(12, 12));
  item->deleteButton->setAutoDefault(false);
  item->deleteButton->id = stateIndex;
  connect(item->addButton, &QPushButton::clicked, this, &MultiTrigDlg::on_bnAddBtnClicked);
  connect(item->deleteButton, &QPushButton::clicked, this, &MultiTrigDlg::on_bnDelBtnClicked);
  item->layout->addWidget(item->label);
  item->layout->addWidget(item->stateButton);
  item->layout->addWidget(item->addButton);
  item->layout->addWidget(item->deleteButton);
  item->layout->addStretch();
  if (kind == MultiTrigItem::NextIf || kind == MultiTrigItem::ThenIf) {
    item->layout->setContentsMargins(kind == MultiTrigItem::NextIf ? 60 : 40, 0, 0, 0);
    item->addButton->hide();
  }
  item->stateWidget =
      new TrStateWidget(stateIndex, &m_blockCopy, m_layout, m_channelCount, m_highRateMode, m_wdStateContent);
  item->stateWidget->hide();
  m_vlStateContent->addWidget(item->stateWidget);
  if (m_labelSource) item->stateWidget->SetLabelSource(m_labelSource);
  return item;
}

void MultiTrigDlg::AddLevel(int stateIndex) {
  const int s = TakeStateIndex(stateIndex);
  if (s < 0) return;
  int b = FirstPositionOf(MultiTrigItem::EndMarker);
  if (b < 0) b = 0;
  int ordinal = 0;
  for (const MultiTrigItem* item : m_items) ordinal += item->kind == MultiTrigItem::Level ? 1 : 0;
  MultiTrigItem* item =
      MakeRow(MultiTrigItem::Level, s, QString::fromLatin1(b != 0 ? kOtherLevel : kFirstLevel));
  item->addButton->id = ordinal;
  m_vlIfControl->insertLayout(b, item->layout);
  m_vlIfControl->insertSpacing(b + 1, 7);
  auto* spacing = new MultiTrigItem;
  spacing->kind = MultiTrigItem::Spacing;
  m_items.insert(b, item);
  m_items.insert(b + 1, spacing);
  RefreshControls();
}

int MultiTrigDlg::SubConditionPosition(int ordinal) const {
  int from = 0;
  int seen = 0;
  for (int i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->kind != MultiTrigItem::Level) continue;
    if (seen++ == ordinal) {
      from = i + 1;
      break;
    }
  }
  for (int i = from; i < m_items.size(); ++i)
    if (m_items[i]->kind == MultiTrigItem::Spacing || m_items[i]->kind == MultiTrigItem::EndMarker) return i;
  return -1;
}

void MultiTrigDlg::AddSubCondition(int position, bool next, int stateIndex) {
  if (position < 0 || position >= m_items.size()) return;
  const int s = TakeStateIndex(stateIndex);
  if (s < 0) return;
  const int kind = next ? MultiTrigItem::NextIf : MultiTrigItem::ThenIf;
  MultiTrigItem* item = MakeRow(kind, s, next ? QStringLiteral("Next IF") : QStringLiteral("Then IF"));
  m_vlIfControl->insertLayout(position, item->layout);
  m_items.insert(position, item);
  RefreshControls();
}

void MultiTrigDlg::RemoveItem(int position) {
  if (position < 0 || position >= m_items.size()) return;
  MultiTrigItem* item = m_items[position];
  if (item->kind == MultiTrigItem::Level && position + 1 < m_items.size()) {
    MultiTrigItem* next = m_items[position + 1];
    if (next->kind == MultiTrigItem::NextIf || next->kind == MultiTrigItem::ThenIf) {
      next->kind = MultiTrigItem::Level;
      next->layout->setContentsMargins(0, 0, 0, 0);
      next->label->setText(QString::fromLatin1(position == 0 ? kFirstLevel : kOtherLevel));
      next->addButton->show();
    }
  }
  if (position == 0 && m_items.size() > 1 && m_items[1]->kind == MultiTrigItem::Level)
    m_items[1]->label->setText(QString::fromLatin1(kFirstLevel));
  if (item->state >= 0) m_usedStates &= uint16_t(~(1u << item->state));
  // A row's layout item is its own layout, deleted below; a spacing's is
  // the spacer itself.
  QLayoutItem* li = m_vlIfControl->takeAt(position);
  if (li && !(item->layout && li->layout() == item->layout)) delete li;
  delete item->stateWidget;
  delete item->label;
  delete item->stateButton;
  delete item->addButton;
  delete item->deleteButton;
  delete item->layout;
  delete item;
  m_items.removeAt(position);
}

void MultiTrigDlg::SelectState(int stateIndex) {
  for (MultiTrigItem* item : m_items) {
    if (!item->stateWidget || !item->stateButton) continue;
    const bool selected = item->state == stateIndex;
    item->stateWidget->setVisible(selected);
    item->stateButton->setStyleSheet(selected ? kSelectedStyle : QString());
  }
  m_current = stateIndex;
}

TrStateWidget* MultiTrigDlg::stateWidget(int stateIndex) const {
  for (MultiTrigItem* item : m_items)
    if (item->state == stateIndex) return item->stateWidget;
  return nullptr;
}

void MultiTrigDlg::RefreshControls() {
  int n = 0;
  for (int k = 0; k < LaTrigBlock::kLevels; ++k) n += (m_usedStates >> k) & 1;
  for (MultiTrigItem* item : m_items) {
    if (item->addButton) item->addButton->setEnabled(n < LaTrigBlock::kLevels);
    if (item->deleteButton) item->deleteButton->setEnabled(n > 1);
  }
  m_bnAddNewOrIf->setEnabled(n < LaTrigBlock::kLevels);
  const bool byChannel = m_cbSeqCond->currentIndex() != 0;
  m_lbChannel->setEnabled(byChannel);
  m_bnSeqChannel->setEnabled(byChannel);
  DrawDiagram();
}

void MultiTrigDlg::onReloadVar() {
  int levels = 0;
  for (int j = 0; j < MultiTrigLayout::kEntries; ++j) {
    const int kind = m_layout[MultiTrigLayout::kKinds + j];
    const int state = m_layout[MultiTrigLayout::kStates + j];
    if (kind == MultiTrigLayout::kLevel) {
      AddLevel(state);
      ++levels;
    } else if (kind == MultiTrigLayout::kNextIf || kind == MultiTrigLayout::kThenIf) {
      AddSubCondition(SubConditionPosition(levels - 1), kind == MultiTrigLayout::kNextIf, state);
    }
  }
  const uint64_t rate = m_record ? m_record->sampleRate() : 0;
  const int condition = m_layout[MultiTrigLayout::kSequenceCondition];
  if (TriggerClockRate(rate) < rate) {
    m_cbSeqCond->setCurrentIndex(0);
  } else if (condition >= 1 && condition <= 3) {
    m_seqChannel = std::min<int>(m_layout[MultiTrigLayout::kSequenceChannel], LaTrigBlock::kChannels - 1);
    m_cbSeqCond->setCurrentIndex(condition);
    m_bnSeqChannel->setText(ChannelName(m_seqChannel));
  }
  SelectState(m_items.isEmpty() ? -1 : m_items.first()->state);
  m_spPassCount->setValue(m_passCount);
  RefreshControls();
}

void MultiTrigDlg::on_bnDefault_clicked() {
  m_cbSeqCond->setCurrentIndex(0);
  m_bnSeqChannel->setText(m_highRateMode ? QStringLiteral("B0") : QStringLiteral("A0"));
  m_clockMode = 0;
  m_seqChannel = 0;
  while (m_items.size() > 2) RemoveItem(0);
  AddLevel(-1);
  SelectState(m_items.first()->state);
  m_spPassCount->setValue(0);
  m_edTrigDelay->setText(QStringLiteral("0"));
  m_cbTrigDelayUnit->setCurrentIndex(0);
}

void MultiTrigDlg::on_bnAddNewOrIf_clicked() { AddLevel(-1); }

void MultiTrigDlg::on_bnAddBtnClicked() {
  auto* button = qobject_cast<ZqPushButton*>(sender());
  if (!button) return;
  // The level is found by its row, not by the ordinal it had when it was
  // made: deleting an earlier level moves the later ones up.
  int ordinal = -1;
  int levels = 0;
  for (const MultiTrigItem* item : m_items) {
    if (item->kind != MultiTrigItem::Level) continue;
    if (item->addButton == button) {
      ordinal = levels;
      break;
    }
    ++levels;
  }
  if (ordinal < 0) ordinal = button->id;
  const int p = SubConditionPosition(ordinal);
  QMenu menu(this);
  QAction* next = menu.addAction(QStringLiteral("Add Next IF"));
  QAction* then = menu.addAction(QStringLiteral("Add Then IF"));
  next->setData(p);
  then->setData(p);
  connect(&menu, &QMenu::triggered, this, &MultiTrigDlg::onActionAddNewSubIf_clicked);
  menu.exec(button->mapToGlobal(button->rect().bottomLeft()));
}

void MultiTrigDlg::onActionAddNewSubIf_clicked(QAction* action) {
  if (!action) return;
  const int p = action->data().toInt();
  if (p == -1) return;
  AddSubCondition(p, action->text() == QStringLiteral("Add Next IF"), -1);
}

void MultiTrigDlg::on_bnDelBtnClicked() {
  auto* button = qobject_cast<ZqPushButton*>(sender());
  if (!button) return;
  int position = -1;
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items[i]->state == button->id && m_items[i]->isRow()) position = i;
  if (position < 0) return;
  const int removed = m_items[position]->state;
  if (m_items[position]->kind == MultiTrigItem::Level && position + 1 < m_items.size() &&
      m_items[position + 1]->kind == MultiTrigItem::Spacing)
    RemoveItem(position + 1);
  RemoveItem(position);
  if (removed == m_current) SelectState(m_items.first()->state);
  RefreshControls();
}

void MultiTrigDlg::onActionSeqChannelSelected(QAction* action) {
  if (!action) return;
  m_seqChannel = std::clamp(action->data().toInt(), 0, LaTrigBlock::kChannels - 1);
  m_bnSeqChannel->setText(ChannelName(m_seqChannel));
  RefreshControls();
}

void MultiTrigDlg::on_cbSeqCond_currentIndexChanged(int) { RefreshControls(); }

void MultiTrigDlg::on_bnCancel_clicked() { reject(); }

void MultiTrigDlg::on_bnOK_clicked() {
  LaTrigBlock& b = m_blockCopy;
  std::memset(b.bytes, 0, LaTrigBlock::kSize);
  b.setControlWord(uint64_t(1) << 63);
  std::memset(b.bytes + LaTrigBlock::kAllOnesOffset, 0xFF, LaTrigBlock::kAllOnesSize);
  uint16_t starts = 0, thens = 0, ends = 0;
  int j = 0;
  for (int i = 0; i < m_items.size(); ++i) {
    MultiTrigItem* item = m_items[i];
    if (item->state < 0 || !item->isRow()) continue;
    if (item->kind == MultiTrigItem::Level) {
      starts |= uint16_t(1u << j);
      if (i != 0 && j > 0) ends |= uint16_t(1u << (j - 1));
    } else if (item->kind == MultiTrigItem::ThenIf && j > 0) {
      thens |= uint16_t(1u << (j - 1));
    }
    b.setLevelWord(j, uint16_t(1u << item->state));
    item->stateWidget->WriteConditions(&b);
    ++j;
  }
  const int n = j;
  if (n > 0) ends |= uint16_t(1u << (n - 1));
  b.setWord16(LaTrigBlock::kGroupBitsOffset, starts);
  b.setWord16(LaTrigBlock::kMoreGroupBitsOffset, thens);
  b.setWord16(LaTrigBlock::kFinalLevelOffset, ends);

  const int condition = m_cbSeqCond->currentIndex();
  if (m_clockMode == 0) {
    std::memset(m_clockRecord.bytes, 0xFF, StateClockSetting::kSize);
    static const uint8_t kEdges[4][2] = {{0xFF, 0xFF}, {1, 0}, {0, 1}, {1, 1}};
    m_clockRecord.bytes[0] = kEdges[std::clamp(condition, 0, 3)][0];
    m_clockRecord.bytes[1] = kEdges[std::clamp(condition, 0, 3)][1];
    m_clockRecord.bytes[2] = m_clockRecord.bytes[3] = 0;
    b.bytes[MultiTrigLayout::kSequenceByteOffset] = condition == 0 ? 0 : uint8_t(0x80 | m_seqChannel);
  }
  // The layout: every row's kind and state, and the page each used state
  // shows; pages of states no row uses are forgotten.
  uint8_t pages[MultiTrigLayout::kEntries];
  std::memcpy(pages, m_layout + MultiTrigLayout::kPages, sizeof pages);
  std::memset(m_layout, 0, sizeof m_layout);
  m_layout[MultiTrigLayout::kStored] = 1;
  j = 0;
  for (const MultiTrigItem* item : m_items) {
    if (item->state < 0 || !item->isRow()) continue;
    m_layout[MultiTrigLayout::kKinds + j] = uint8_t(item->kind);
    m_layout[MultiTrigLayout::kStates + j] = uint8_t(item->state);
    m_layout[MultiTrigLayout::kPages + item->state] = pages[item->state];
    ++j;
  }
  m_layout[MultiTrigLayout::kSequenceCondition] = uint8_t(condition);
  m_layout[MultiTrigLayout::kSequenceChannel] = uint8_t(m_seqChannel);
  m_clockFlag = (b.bytes[MultiTrigLayout::kSequenceByteOffset] & 0x80) != 0;
  if (m_pageSettings) std::memcpy(m_pageSettings->bytes, m_layout, sizeof m_layout);

  const double delay =
      m_edTrigDelay->text().toDouble() * std::pow(1000.0, m_cbTrigDelayUnit->currentIndex() + 1);
  if (!(delay > 0))
    m_triggerDelay = 0;
  else if (delay >= 9223372036854775808.0)
    m_triggerDelay = uint64_t(delay - 9223372036854775808.0) + (uint64_t(1) << 63);
  else
    m_triggerDelay = uint64_t(delay);
  m_passCount = m_spPassCount->value();
  m_triggerChannels = LevelTriggerImage::TriggerChannels(b);
  accept();
}

bool MultiTrigDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    if (auto* button = qobject_cast<ZqPushButton*>(watched)) {
      SelectState(button->id);
      return true;
    }
  }
  return false;
}

void MultiTrigDlg::resizeEvent(QResizeEvent* event) {
  if (event->size().width() != kWidth) {
    setFixedWidth(kWidth);
    event->accept();
    return;
  }
  DrawDiagram();
}

void MultiTrigDlg::DrawDiagram() {
  // Before the first layout the label has no width yet: draw for the
  // dialog's fixed width.
  const int width = std::max(m_lbTrigResult->width(), kWidth - 24);
  QPixmap pixmap(width, 138);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  const QPen solid(Qt::yellow, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  const QPen dotted(Qt::yellow, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
  p.setFont(QFont(QStringLiteral("Arial"), 8));
  p.setPen(solid);
  p.drawText(QRect(15, 42, 80, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pattern"));
  p.drawText(QRect(15, 106, 80, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Trigger"));
  const int condition = m_cbSeqCond->currentIndex();
  const QString clockText = m_clockMode != 0 ? QStringLiteral("State\nCondition")
                            : condition == 0 ? QStringLiteral("Sample\nClock")
                                             : m_bnSeqChannel->text();
  p.drawText(QRect(15, 70, 80, 30), Qt::AlignLeft | Qt::AlignVCenter, clockText);
  const int low = 96;
  const int high = 74;
  int clockLevel = condition == 2 ? high : low;
  int x = 95;
  int previousPulse = -1;
  bool first = true;
  auto marker = [&](int at) {
    QPainterPath arrow;
    arrow.moveTo(at, 108);
    arrow.lineTo(at - 3, 114);
    arrow.lineTo(at + 3, 114);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::yellow);
    p.drawLine(at, 114, at, 125);
  };
  for (const MultiTrigItem* item : m_items) {
    if (!item->isRow()) continue;
    if (item->kind == MultiTrigItem::Level) {
      if (!first && previousPulse >= 0) marker(previousPulse);
      const QString text = first ? QStringLiteral("IF") : QStringLiteral("OR IF");
      if (!first) x += 15;
      p.setPen(solid);
      p.drawText(QRect(x, 10, 40, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
      first = false;
    } else if (item->kind == MultiTrigItem::ThenIf) {
      p.setPen(dotted);
      p.drawLine(x - 10, 53, x, 53);
      p.drawLine(x - 10, clockLevel, x, clockLevel);
    }
    p.setPen(solid);
    QPolygon box;
    box << QPoint(x, 53) << QPoint(x + 3, 42) << QPoint(x + 27, 42) << QPoint(x + 30, 53)
        << QPoint(x + 27, 63) << QPoint(x + 3, 63);
    p.drawPolygon(box);
    p.drawText(QRect(x, 42, 30, 22), Qt::AlignCenter, QStringLiteral("P%1").arg(item->state + 1));
    const int other = clockLevel == low ? high : low;
    const int pulse = x + 8;
    p.drawLine(x - 5, clockLevel, pulse, clockLevel);
    p.drawLine(pulse, clockLevel, pulse, other);
    if (condition == 3) {
      p.drawLine(pulse, other, x + 35, other);
      clockLevel = other;
    } else {
      p.drawLine(pulse, other, pulse + 15, other);
      p.drawLine(pulse + 15, other, pulse + 15, clockLevel);
      p.drawLine(pulse + 15, clockLevel, x + 35, clockLevel);
    }
    previousPulse = pulse;
    x += 40;
  }
  if (previousPulse >= 0) marker(previousPulse);
  m_lbTrigResult->setPixmap(pixmap);
}
