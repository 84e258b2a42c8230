// The object tabs of the clause editor (the editors of the trigger objects
// of the button under the mouse), the AND/OR choice of a state and the
// advanced setting panel.
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/clauseui/ClauseAdvSetting.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqTabCtrl.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"

void VirtualClauseTrig_UI::HideAllEditors(int below) {
  if (!m_clause) return;
  for (int i = 0; i < below && i < kButtons; ++i)
    if (cTrigObj* o = m_clause->TrigObjAt(i)) o->HideEditor();
}

void VirtualClauseTrig_UI::RefreshObjectTabs() {
  if (!m_tabs || !m_clause) return;
  const bool wasLoading = m_loading;
  m_loading = true;  // tab changes below must not show editors half-way
  m_tabs->clear();
  cClauseObjBtn* b = ButtonAt(m_current);
  if (!b || !b->inUse) {
    m_objGroup->setTitle(QString());
    m_cornerBtn->hide();
    if (m_rbAnd) m_rbAnd->hide();
    if (m_rbOr) m_rbOr->hide();
    if (m_advBtn) m_advBtn->setEnabled(false);
    if (m_adv) m_adv->hide();
    m_loading = wasLoading;
    return;
  }
  const int count = b->ObjectCount();
  const int first = b->ObjectAt(0);
  const bool events = first >= 0 && first < 8;
  for (int k = 0; k < count; ++k) {
    cTrigObj* o = m_clause->TrigObjAt(b->ObjectAt(k));
    if (!o || !o->editor()) continue;
    QString text;
    if (o->kind() == cTrigObj::KindCounter)
      text = tr("Counter Setting");
    else if (o->kind() == cTrigObj::KindTimer)
      text = tr("Timer Setting");
    else if (count == 1)
      text = QString("%1 %2").arg(tr("Event")).arg(k + 1);
    else
      text = QString("%1 %2   ").arg(tr("Event")).arg(k + 1);
    const int index = m_tabs->addTab(o->editor(), text);
    if (events && count > 1) {
      auto* close = new QToolButton;
      close->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
      close->setFixedSize(15, 15);
      close->setStyleSheet(
          "QToolButton {background-color: rgb(0, 0, 0, 0);} QToolButton:hover {background-color: rgb(202, "
          "221, "
          "220);}");
      connect(close, &QToolButton::clicked, this, &VirtualClauseTrig_UI::onTabClickCloseEvent);
      m_tabs->tabBar()->setTabButton(index, QTabBar::RightSide, close);
    }
  }
  if (events) m_cornerBtn->setText(b->AndFlag() ? tr("AND") : tr("OR"));
  if (m_tabs->count() > 0) m_tabs->setCurrentIndex(0);
  const int s = b->StateNumber();
  const bool timer = m_current >= kStateButtons;
  if (timer)
    m_objGroup->setTitle(QString("%1 %2").arg(tr("Timer")).arg(m_current - 9));
  else if (m_btnType[m_current] == TypeCounter)
    m_objGroup->setTitle(QString("%1 %2").arg(tr("Counter")).arg(s - 7));
  else
    m_objGroup->setTitle(QString("%1 %2").arg(tr("State")).arg(s + 1));
  const bool ordinary = !timer && m_btnType[m_current] == TypeState;
  if (m_rbAnd && m_rbOr) {
    m_rbAnd->setVisible(ordinary);
    m_rbOr->setVisible(ordinary);
    m_rbAnd->setChecked(b->AndFlag() != 0);
    m_rbOr->setChecked(b->AndFlag() == 0);
  }
  if (m_advBtn) m_advBtn->setEnabled(!timer);
  if (m_adv) {
    const bool show = ordinary && m_advCreated && m_advExpanded && s >= 0 && s < 8;
    if (show && m_record) {
      m_clause->EncodeTimers(m_record);
      m_adv->LoadState(m_record->clause(), s);
    }
    m_adv->setVisible(show);
  }
  m_cornerBtn->setVisible(events);
  m_cornerBtn->setEnabled(m_eventsUsed < m_maxEvents);
  m_loading = wasLoading;
}

void VirtualClauseTrig_UI::ShowCurrentObjectEditor() {
  if (!m_clause) return;
  cClauseObjBtn* b = ButtonAt(m_current);
  cTrigObj* shown = nullptr;
  if (b && b->inUse && m_tabs) {
    QWidget* page = m_tabs->currentWidget();
    for (int k = 0; k < b->ObjectCount() && !shown; ++k) {
      cTrigObj* o = m_clause->TrigObjAt(b->ObjectAt(k));
      if (o && o->editor() == page) shown = o;
    }
  }
  if (!shown) {
    HideAllEditors(8);
    for (cClauseObjBtn* x : m_btns)
      if (x) x->current = false;
  } else {
    for (int i = 0; i < kButtons; ++i)
      if (cTrigObj* o = m_clause->TrigObjAt(i))
        if (o != shown) o->HideEditor();
    for (int i = 0; i < kButtons; ++i)
      if (m_btns[i]) m_btns[i]->current = i == m_current;
    shown->setContext(m_objectContext);
    shown->ShowEditor(m_tabs->rect(), m_tabs);
    if (shown->editor()) shown->editor()->setFocus();
  }
  for (cClauseObjBtn* x : m_btns)
    if (x) x->update();
}

void VirtualClauseTrig_UI::onTabClickCloseEvent() {
  cClauseObjBtn* b = ButtonAt(m_current);
  if (!b || !m_tabs || !m_clause) return;
  int tab = -1;
  for (int i = 0; i < m_tabs->count() && tab < 0; ++i)
    if (m_tabs->tabBar()->tabButton(i, QTabBar::RightSide) == sender()) tab = i;
  if (tab < 0) return;
  QWidget* page = m_tabs->widget(tab);
  for (int k = 0; k < b->ObjectCount(); ++k) {
    cTrigObj* o = m_clause->TrigObjAt(b->ObjectAt(k));
    if (!o || o->editor() != page) continue;
    const int object = b->ObjectAt(k);
    b->RemoveObject(k);
    m_objInUse &= ~(1 << object);
    --m_eventsUsed;
    o->HideEditor();
    break;
  }
  RefreshObjectTabs();
  RefreshStateButtons();
  ShowCurrentObjectEditor();
}

void VirtualClauseTrig_UI::onBnClickedAndORCondition() {
  cClauseObjBtn* b = ButtonAt(m_current);
  const bool andChosen = sender() == m_rbAnd;
  if (m_rbAnd) m_rbAnd->setChecked(andChosen);
  if (m_rbOr) m_rbOr->setChecked(!andChosen);
  if (b) b->SetAndFlag(andChosen ? 1 : 0);
  if (m_cornerBtn) m_cornerBtn->setText(andChosen ? tr("AND") : tr("OR"));
}

void VirtualClauseTrig_UI::onBnClickedAdvSetting() {
  if (!m_adv || !m_objGroup || !m_stateArea) return;
  m_advExpanded = !m_advExpanded;
  // The page grows and shrinks by the same width, so that folding the
  // panel back gives the page its old size.
  const int grow = m_adv->width() + 11;
  if (m_advExpanded) {
    m_stateArea->setFixedWidth(m_stateArea->width() + grow);
    setFixedWidth(width() + grow);
    m_adv->move(m_objGroup->geometry().right() + 6, m_objGroup->geometry().top());
    m_advBtn->setText(tr("<< Advanced Setting"));
    RefreshObjectTabs();
  } else {
    m_stateArea->setFixedWidth(m_stateArea->width() - grow);
    setFixedWidth(width() - grow);
    m_adv->hide();
    m_advBtn->setText(tr("Advanced Setting >>"));
  }
}

void VirtualClauseTrig_UI::onAdvSettingUpdate(int iTimer1Cond, int iTimer2Cond, int iResetCond) {
  cClauseObjBtn* b = ButtonAt(m_current);
  if (!b || !m_clause) return;
  const int s = b->StateNumber();
  if (s < 0 || s >= 8) return;
  m_clause->timerConditions[s] = (iTimer1Cond & 3) | ((iTimer2Cond & 3) << 8);
  m_clause->timerStarts[s] = ((iResetCond >> 2) & 1) | (((iResetCond >> 3) & 1) << 8);
  m_clause->counterResets[s] = (iResetCond & 1) | (((iResetCond >> 1) & 1) << 8);
  if (m_record) {
    uint8_t* e = m_record->stateEntry(s);
    uint16_t w = LeBytes::Get16(e + 1);
    w &= uint16_t(~(0x000F | 0x0C00 | 0xC000));
    w |= uint16_t((iTimer1Cond & 3) | ((iTimer2Cond & 3) << 2));
    w |= uint16_t(((iResetCond >> 2) & 1) << 10 | ((iResetCond >> 3) & 1) << 11);
    w |= uint16_t((iResetCond & 1) << 14 | ((iResetCond >> 1) & 1) << 15);
    LeBytes::Put16(e + 1, w);
  }
  b->SetTimerCodes((iTimer1Cond & 3) | ((iTimer2Cond & 3) << 8));
  b->update();
  update();
}
