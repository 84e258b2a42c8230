#include "trigger/level/LaChannelTrigger.h"

#include <QMenu>

#include "trigger/level/LaTrigButton.h"
#include "trigger/level/TrigSprite.h"

namespace {
const char* const kStateTexts[6] = {"Low", "High", "Any", "Rising", "Falling", "Either"};
}

LaChannelTrigger::LaChannelTrigger(int count, int firstChannel, bool highRate, QWidget* parent)
    : QWidget(parent), m_firstChannel(firstChannel) {
  if (parent) setGeometry(parent->geometry());
  setFont(QFont(QStringLiteral("Arial"), 9));
  count = std::clamp(count, 0, 32);
  m_buttons.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const int ch = firstChannel + i;
    const QChar letter(char('A' + ch / 32 + (highRate ? 1 : 0)));
    auto* b = new LaTrigButton(QStringLiteral("%1%2").arg(letter).arg(ch % 32), this);
    b->setFont(font());
    connect(b, &QPushButton::clicked, this, &LaChannelTrigger::on_TrigBtnClicked);
    if (highRate && i < 4) b->setEnabled(false);
    m_buttons.push_back(b);
  }
  BuildStateMenu();
  LayoutButtons();
  m_current = -1;
}

LaChannelTrigger::~LaChannelTrigger() {
  if (m_menu) m_menu->close();
  for (LaTrigButton* b : m_buttons) b->close();
}

LaTrigButton* LaChannelTrigger::button(int i) const {
  return (i >= 0 && i < count()) ? m_buttons[size_t(i)] : nullptr;
}

int LaChannelTrigger::buttonState(int i) const {
  const LaTrigButton* b = button(i);
  return b ? b->state() : -1;
}

void LaChannelTrigger::setButtonState(int i, int state) {
  if (LaTrigButton* b = button(i)) {
    b->setState(state);
    b->update();
  }
}

int LaChannelTrigger::MaskBit(int i, bool highRate) const {
  if (highRate && i < 4) return -1;
  return m_firstChannel + i - (highRate ? 4 : 0);
}

void LaChannelTrigger::SetFromTrigMasks(int level, const LaTrigBlock* block, bool highRate) {
  if (!block) return;
  for (int i = 0; i < count(); ++i) {
    const int b = MaskBit(i, highRate);
    if (b < 0) continue;
    int s = ChTrigAny;
    if (block->maskBit(LaTrigBlock::LevelEnableMask, level, b))
      s = block->maskBit(LaTrigBlock::LevelValueMask, level, b) ? ChTrigHigh : ChTrigLow;
    else if (block->maskBit(LaTrigBlock::RisingEdgeMask, level, b))
      s = block->maskBit(LaTrigBlock::FallingEdgeMask, level, b) ? ChTrigEither : ChTrigRising;
    else if (block->maskBit(LaTrigBlock::FallingEdgeMask, level, b))
      s = ChTrigFalling;
    m_buttons[size_t(i)]->setState(s);
  }
}

void LaChannelTrigger::GetTrigMasks(int level, LaTrigBlock* block, bool highRate) const {
  if (!block) return;
  // The first pod's widget clears the level; the other pods only add bits.
  if (m_firstChannel == 0) block->clearLevel(level);
  for (int i = 0; i < count(); ++i) {
    const int b = MaskBit(i, highRate);
    if (b < 0) continue;
    switch (m_buttons[size_t(i)]->state()) {
      case ChTrigLow:
        block->setMaskBit(LaTrigBlock::LevelEnableMask, level, b, true);
        break;
      case ChTrigHigh:
        block->setMaskBit(LaTrigBlock::LevelValueMask, level, b, true);
        block->setMaskBit(LaTrigBlock::LevelEnableMask, level, b, true);
        break;
      case ChTrigRising:
        block->setMaskBit(LaTrigBlock::RisingEdgeMask, level, b, true);
        break;
      case ChTrigFalling:
        block->setMaskBit(LaTrigBlock::FallingEdgeMask, level, b, true);
        break;
      case ChTrigEither:
        block->setMaskBit(LaTrigBlock::RisingEdgeMask, level, b, true);
        block->setMaskBit(LaTrigBlock::FallingEdgeMask, level, b, true);
        break;
      default:
        break;
    }
  }
}

void LaChannelTrigger::SetAllAny() {
  for (LaTrigButton* b : m_buttons) {
    b->setState(ChTrigAny);
    b->update();
  }
}

void LaChannelTrigger::ClearEdges() {
  for (LaTrigButton* b : m_buttons) {
    if (IsEdgeTrigState(b->state())) {
      b->setState(ChTrigAny);
      b->update();
    }
  }
}

void LaChannelTrigger::BuildStateMenu() {
  m_menu = new QMenu(this);
  for (int s = 0; s < 6; ++s) m_menu->addAction(QIcon(TrigSprite::MaskedCell(s, 2)), tr(kStateTexts[s]));
  connect(m_menu, &QMenu::triggered, this, &LaChannelTrigger::on_TrigSelected);
  m_menu->setGeometry(QRect(QPoint(0, 0), m_menu->sizeHint()));
}

void LaChannelTrigger::LayoutButtons() {
  const int w = width();
  const int h = height();
  const int bw = (w - 9 * m_hGap) / 8;
  const int bh = (h - 9 * m_vGap) / 8;
  for (int i = 0; i < count(); ++i) {
    const int c = i % 8;
    const int r = i / 8;
    const int x = w - (c + 1) * (bw + m_hGap);
    const int y = m_vGap + r * (bh + m_vGap);
    m_buttons[size_t(i)]->setGeometry(QRect(QPoint(x, y), QPoint(x + bw, y + bh)));
  }
}

void LaChannelTrigger::on_TrigBtnClicked() {
  auto it = std::find(m_buttons.begin(), m_buttons.end(), sender());
  if (it == m_buttons.end()) {
    m_current = -1;
    return;
  }
  m_current = int(it - m_buttons.begin());
  LaTrigButton* b = *it;
  m_menu->move(b->mapToGlobal(QPoint(0, b->height())));
  m_menu->show();
}

void LaChannelTrigger::on_TrigSelected(QAction* action) {
  const int index = m_menu->actions().indexOf(action);
  if (index < 0 || m_current < 0 || m_current >= count()) return;
  LaTrigButton* current = m_buttons[size_t(m_current)];
  current->setState(index);
  if (IsEdgeTrigState(index)) {
    emit sig_SelEdgeTrig();
    for (LaTrigButton* b : m_buttons) {
      if (b != current && IsEdgeTrigState(b->state())) {
        b->setState(ChTrigAny);
        b->update();
      }
    }
  }
  current->update();
}

void LaChannelTrigger::on_tbSelectType_currentChanged(int) { LayoutButtons(); }

void LaChannelTrigger::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutButtons();
}

void LaChannelTrigger::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayoutButtons();
}
