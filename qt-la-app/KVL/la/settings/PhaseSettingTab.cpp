#include "la/settings/PhaseSettingTab.h"

#include "la/settings/PhaseSettingBtn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

PhaseSettingTab::PhaseSettingTab(int buttonCount, int firstChannel, QChar letter, QWidget* parent)
    : QWidget(parent), m_iFirstChannel(firstChannel) {
  const int n = qBound(1, buttonCount, 32);
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  for (int i = 0; i < n; ++i) {
    auto* b = new PhaseSettingBtn((letter.isNull() ? QString() : QString(letter)) + QString::number(i), this);
    grid->addWidget(b, i / 8, 7 - i % 8);
    m_Buttons.push_back(b);
  }
  top->addLayout(grid);
  top->addStretch(1);
  auto* row = new QHBoxLayout();
  const int clock = 2 * (firstChannel / 32);
  for (int k = 0; k < 2; ++k) {
    m_pClock[k] = new PhaseSettingBtn(QString("CLK%1").arg(clock + k), this);
    row->addWidget(m_pClock[k], 1);
  }
  m_pSetAll = new PhaseSettingBtn(tr("Set All"), this);
  m_pSetAll->SetShowValue(false);
  row->addWidget(m_pSetAll, 1);
  row->addStretch(2);
  top->addLayout(row);
  m_pMenu = new QMenu(this);
  m_pMenu->setFont(QFont("Arial", 9));
  m_pMenu->addAction(tr("Reset") + "\t(0ps)")->setData(0);
  QMenu* lead = m_pMenu->addMenu(tr("Lead"));
  for (int s = 1; s <= 15; ++s) lead->addAction(DeskewStepText(s))->setData(s);
  QMenu* lag = m_pMenu->addMenu(tr("Lag"));
  for (int s = -1; s >= -15; --s) lag->addAction(DeskewStepText(s))->setData(s);
  for (PhaseSettingBtn* b : m_Buttons) connect(b, &QPushButton::clicked, this, &PhaseSettingTab::onBnClicked);
  for (PhaseSettingBtn* b : {m_pClock[0], m_pClock[1], m_pSetAll})
    connect(b, &QPushButton::clicked, this, &PhaseSettingTab::onBnClicked);
  connect(m_pMenu, &QMenu::triggered, this, &PhaseSettingTab::onActionSelected);
}

void PhaseSettingTab::onBnClicked() {
  auto* from = qobject_cast<PhaseSettingBtn*>(sender());
  if (!from) return;
  const int n = ButtonCount();
  QPoint at = from->mapToGlobal(from->rect().bottomLeft());
  if (from == m_pSetAll) {
    m_iSelection = -1;
    at = from->mapToGlobal(QPoint(from->width() / 2, from->height()));
  } else if (from == m_pClock[0]) {
    m_iSelection = n;
  } else if (from == m_pClock[1]) {
    m_iSelection = n + 1;
  } else {
    for (int i = 0; i < n; ++i)
      if (m_Buttons[size_t(i)] == from) m_iSelection = i;
  }
  m_pMenu->popup(at);
}

void PhaseSettingTab::onActionSelected(QAction* pAction) {
  if (!pAction) return;
  const int step = pAction->data().toInt();
  const int n = ButtonCount();
  if (m_iSelection < 0) {
    for (PhaseSettingBtn* b : m_Buttons) b->SetValue(step);
  } else if (m_iSelection < n) {
    m_Buttons[size_t(m_iSelection)]->SetValue(step);
  } else if (m_iSelection <= n + 1) {
    m_pClock[m_iSelection - n]->SetValue(step);
  }
}

void PhaseSettingTab::SetValues(const ChannelDeskewTable& table) {
  for (int i = 0; i < ButtonCount(); ++i)
    if (m_iFirstChannel + i < ChannelDeskewTable::kChannels)
      m_Buttons[size_t(i)]->SetValue(table.steps[m_iFirstChannel + i]);
  const int clock = 128 + 2 * (m_iFirstChannel / 32);
  for (int k = 0; k < 2; ++k)
    if (clock + k < ChannelDeskewTable::kSize) m_pClock[k]->SetValue(table.steps[clock + k]);
}

void PhaseSettingTab::CollectValues(ChannelDeskewTable* table) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (m_iFirstChannel + i < ChannelDeskewTable::kChannels)
      table->steps[m_iFirstChannel + i] = qint8(m_Buttons[size_t(i)]->Value());
  const int clock = 128 + 2 * (m_iFirstChannel / 32);
  for (int k = 0; k < 2; ++k)
    if (clock + k < ChannelDeskewTable::kSize) table->steps[clock + k] = qint8(m_pClock[k]->Value());
}
