// The clause editor of the protocol trigger pages: building its widgets,
// adding, deleting and linking the state buttons, and the transfer between
// the buttons and the clause model.
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/clauseui/ClauseAdvSetting.h"
#include "trigger/clauseui/ClauseButtonLook.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqClosableBtn.h"
#include "trigger/clauseui/cZqTabCtrl.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"

namespace {

constexpr int kColumnX = 50;
constexpr int kFirstButtonY = 50;
constexpr int kButtonPitch = 50;
constexpr int kRightColumnX = 190;

}  // namespace

QString VirtualClauseTrig_UI::ButtonText(int type, int state) const {
  if (type == TypeCounter) return QString("%1 %2").arg(tr("Counter")).arg(state - 7);
  return QString("%1 %2").arg(tr("State")).arg(state + 1);
}

void VirtualClauseTrig_UI::SetupClauseUI(QWidget* stateArea, int maxEvents, QSize editorSize, int,
                                         bool offerAndOr) {
  if (!stateArea) return;
  m_stateArea = stateArea;
  m_maxEvents = qBound(1, maxEvents, 8);
  m_editorSize = editorSize;
  const QFont font("Arial", 9);
  const QFontMetrics fm(font);

  m_runLabel = new QLabel(tr("Run"), stateArea);
  m_runLabel->setFont(font);
  m_runLabel->setAlignment(Qt::AlignCenter);
  m_runLabel->setGeometry(kColumnX, 10, 100, 20);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new cClauseObjBtn(stateArea);
    b->setFont(font);
    b->hide();
    m_btns[i] = b;
  }
  for (int i = 0; i < kStateButtons; ++i) {
    const QSize text = fm.size(0, ButtonText(TypeState, 7));
    m_btns[i]->setGeometry(kColumnX, kFirstButtonY + kButtonPitch * i, qMax(100, text.width() + 10),
                           qMax(35, text.height() + 10));
  }

  int w = 0;
  int h = 0;
  for (const QString& t : {tr("Trigger"), tr("State x 1"), tr("Counter x 1"), tr("Timer 1")}) {
    w = qMax(w, fm.horizontalAdvance(t));
    h = qMax(h, fm.height());
  }
  const QSize columnSize(qMax(100, w + 26), qMax(35, h + 10));
  m_trigBtn = new cZqClosableBtn(":/icon/res/XWT_BTN_TRIGGER.png", 16, 16, stateArea);
  m_trigBtn->setText(tr("Trigger"));
  m_trigBtn->setFont(font);
  m_trigBtn->setGeometry(QRect(QPoint(kRightColumnX, 210), columnSize));
  m_trigBtn->installEventFilter(this);
  m_addState = new QPushButton(QIcon(":/icon/res/AddCross.png"), tr("State"), stateArea);
  m_addState->setIconSize(QSize(16, 16));
  m_addState->setStyleSheet("text-align: left;");
  m_addState->setFont(font);
  m_addState->setGeometry(QRect(QPoint(kRightColumnX, 265), columnSize));
  m_addCounter = new QPushButton(QIcon(":/icon/res/AddCross.png"), tr("Counter"), stateArea);
  m_addCounter->setIconSize(QSize(16, 16));
  m_addCounter->setStyleSheet("text-align: left;");
  m_addCounter->setFont(font);
  m_addCounter->setGeometry(QRect(QPoint(kRightColumnX, 265 + columnSize.height() + 5), columnSize));
  for (int k = 0; k < 2; ++k) {
    cClauseObjBtn* t = m_btns[kStateButtons + k];
    t->setGeometry(QRect(QPoint(kRightColumnX, 450 + kButtonPitch * k), columnSize));
    t->SetObject(0, 10 + k);
    t->SetStateNumber(-1);
    t->closable = 0;
    t->inUse = true;
    t->setText(QString("%1 %2").arg(tr("Timer")).arg(k + 1));
  }
  const int columnRight = kRightColumnX + columnSize.width();

  m_objGroup = new QGroupBox(stateArea);
  m_objGroup->setFont(font);
  const QPoint groupAt(columnRight + 30, 15);
  int tabsTop = 25;
  if (offerAndOr) {
    m_rbAnd = new QRadioButton(tr("Logic AND"), m_objGroup);
    m_rbOr = new QRadioButton(tr("Logic OR"), m_objGroup);
    m_rbAnd->setAutoExclusive(false);
    m_rbOr->setAutoExclusive(false);
    const int rh = m_rbAnd->sizeHint().height();
    const int rw = m_rbAnd->sizeHint().width();
    const int ow = m_rbOr->sizeHint().width();
    const int gw = editorSize.width() + 10;
    m_rbOr->setGeometry(gw - ow - 5, 20, ow, rh);
    m_rbAnd->setGeometry(gw - ow - rw - 10, 20, rw, rh);
    m_rbAnd->hide();
    m_rbOr->hide();
    connect(m_rbAnd, &QRadioButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAndORCondition);
    connect(m_rbOr, &QRadioButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAndORCondition);
    tabsTop += rh + 2;
  }
  m_tabs = new cZqTabCtrl(m_objGroup);
  m_tabs->setGeometry(5, tabsTop, editorSize.width(), editorSize.height() + 100);
  m_objGroup->setGeometry(
      QRect(groupAt, QSize(editorSize.width() + 10, tabsTop + editorSize.height() + 105)));
  m_cornerBtn = new QToolButton(m_tabs);
  m_cornerBtn->setIcon(QIcon(":/icon/res/AddCross.png"));
  m_cornerBtn->setText(tr("OR"));
  m_cornerBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_tabs->setCornerWidget(m_cornerBtn, Qt::TopRightCorner);
  connect(m_cornerBtn, &QToolButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddevent);
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) {
    if (!m_loading) ShowCurrentObjectEditor();
  });

  // The area holds the editor column, the group box and the lowest buttons.
  const int areaWidth = columnRight + editorSize.width() + 50;
  const int areaHeight =
      qMax(editorSize.height() + 120, qMax(m_objGroup->geometry().bottom(), 500 + columnSize.height()) + 10);
  stateArea->setFixedSize(qMax(areaWidth, m_objGroup->geometry().right() + 10), areaHeight);

  connect(m_trigBtn, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedTrigger);
  connect(m_trigBtn, &cZqClosableBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
  connect(m_addState, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddstate);
  connect(m_addCounter, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddcnter);
  for (cClauseObjBtn* b : m_btns) {
    connect(b, &cClauseObjBtn::sig_Clicked, this, &VirtualClauseTrig_UI::on_BtnClicked);
    connect(b, &cClauseObjBtn::sig_CloseClicked, this, &VirtualClauseTrig_UI::on_BtnCrossClick);
    connect(b, &cClauseObjBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
  }
  if (m_clause)
    for (int i = 0; i < kButtons; ++i)
      if (cTrigObj* o = m_clause->TrigObjAt(i))
        connect(o, &cTrigObj::sig_EditValueErr, this, &VirtualClauseTrig_UI::onEditValueErr);

  m_loading = false;
  CreateAdvSettingButton();
  m_btns[kStateButtons]->show();
  m_btns[kStateButtons + 1]->show();
  m_loading = true;
}

void VirtualClauseTrig_UI::CreateAdvSettingButton() {
  if (m_advCreated || !m_stateArea) return;
  m_advBtn = new QPushButton(tr("Advanced Setting >>"), m_stateArea);
  m_advBtn->setFont(QFont("Arial", 9));
  const QRect g = m_objGroup->geometry();
  m_advBtn->setGeometry(g.left(), g.bottom() + 6, 160, 28);
  m_advBtn->setEnabled(false);
  connect(m_advBtn, &QPushButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAdvSetting);
  const int need = m_advBtn->geometry().bottom() + 10;
  if (m_stateArea->height() < need) m_stateArea->setFixedHeight(need);
  m_adv = new ClauseAdvSetting(m_record ? m_record->clause() : nullptr, 0,
                               m_record ? m_record->sampleRate() : 0, m_stateArea);
  m_adv->hide();
  connect(m_adv, &ClauseAdvSetting::sigUpdateAdvSetting, this, &VirtualClauseTrig_UI::onAdvSettingUpdate);
  m_advCreated = true;
}

void VirtualClauseTrig_UI::ClearSelectionMark() {
  if (m_selected >= 0 && m_selected < kButtons && m_btns[m_selected]) {
    m_btns[m_selected]->selected = false;
    m_btns[m_selected]->update();
  }
}

int VirtualClauseTrig_UI::FindButtonOfState(int state) const {
  for (int i = 0; i < m_btnCount && i < kStateButtons; ++i)
    if (m_btns[i] && m_btns[i]->inUse && m_btns[i]->StateNumber() == state) return i;
  return -1;
}

void VirtualClauseTrig_UI::OnBnClickedBnAddstate() {
  if (!m_clause || !m_btns[0]) return;
  int object = -1;
  for (int o = 0; o < m_maxEvents && object < 0; ++o)
    if (!(m_objInUse & (1 << o))) object = o;
  int state = -1;
  for (int s = 0; s < 8 && state < 0; ++s)
    if (!(m_stateInUse & (1 << s))) state = s;
  if (object < 0 || state < 0 || m_btnCount >= kStateButtons) return;
  const int n = m_btnCount;
  cClauseObjBtn* b = m_btns[n];
  b->Clear();
  b->SetObject(0, object);
  b->SetStateNumber(state);
  b->setText(ButtonText(TypeState, state));
  b->inUse = true;
  // A new state falls back to itself.
  const int found = FindButtonOfState(state);
  b->link = (found < 0 || found > 9) ? n : found;
  b->triggerFlag = m_clause->TriggerFlagOf(state);
  cTrigState* st = m_clause->StateAt(state);
  b->SetAndFlag(st ? st->andMode : 0);
  b->closable = 1;
  m_btnType[n] = TypeState;
  ++m_btnCount;
  ++m_eventsUsed;
  m_objInUse |= 1 << object;
  m_stateInUse |= 1 << state;
  if (!m_loading) {
    RefreshStateButtons();
    emit sig_CollectUIData(b);
    if (m_selected >= 0) {
      RefreshObjectTabs();
      ClearSelectionMark();
    }
  }
  m_selected = -1;
}

void VirtualClauseTrig_UI::OnBnClickedBnAddcnter() {
  if (!m_clause || !m_btns[0]) return;
  int object = -1;
  for (int o = 8; o < 10 && object < 0; ++o)
    if (!(m_objInUse & (1 << o))) object = o;
  int state = -1;
  for (int s = 8; s < 10 && state < 0; ++s)
    if (!(m_stateInUse & (1 << s))) state = s;
  if (object < 0 || state < 0 || m_btnCount >= kStateButtons) return;
  const int n = m_btnCount;
  cClauseObjBtn* b = m_btns[n];
  b->Clear();
  b->SetObject(0, object);
  b->SetStateNumber(state);
  b->setText(ButtonText(TypeCounter, state));
  b->inUse = true;
  b->link = n;
  b->triggerFlag = m_clause->TriggerFlagOf(state);
  b->closable = 1;
  m_btnType[n] = TypeCounter;
  ++m_btnCount;
  ++m_countersUsed;
  m_objInUse |= 1 << object;
  m_stateInUse |= 1 << state;
  if (!m_loading) {
    RefreshStateButtons();
    emit sig_CollectUIData(b);
  }
}

void VirtualClauseTrig_UI::OnBnClickedBnAddevent() {
  if (m_current < 0 || m_current >= kStateButtons || m_btnType[m_current] != TypeState) {
    m_selected = -1;
    return;
  }
  cClauseObjBtn* b = m_btns[m_current];
  int object = -1;
  for (int o = 0; o < m_maxEvents && object < 0; ++o)
    if (!(m_objInUse & (1 << o))) object = o;
  const bool added = object >= 0 && b->AddObject(object);
  if (added) {
    m_objInUse |= 1 << object;
    ++m_eventsUsed;
  }
  if (!m_loading && added) {
    RefreshStateButtons();
    emit sig_CollectUIData(b);
    RefreshObjectTabs();
    ClearSelectionMark();
  }
  m_selected = -1;
}

void VirtualClauseTrig_UI::OnBnClickedBnDelete() {
  if (m_btnCount <= 0) return;
  const int pos = (m_selected >= 0 && m_selected < m_btnCount) ? m_selected : m_btnCount - 1;
  ClearSelectionMark();
  m_selected = -1;
  DeleteAt(pos);
}

void VirtualClauseTrig_UI::on_BtnCrossClick(QWidget* pWidget) {
  const int pos = PositionOf(pWidget);
  if (pos < 0 || pos >= m_btnCount) return;
  ClearSelectionMark();
  m_selected = -1;
  DeleteAt(pos);
}

void VirtualClauseTrig_UI::DeleteAt(int pos) {
  cClauseObjBtn* gone = m_btns[pos];
  if (pos == m_current) {
    m_current = -1;
    HideAllEditors(kButtons);
  } else if (m_current > pos && m_current < m_btnCount) {
    --m_current;
  }
  const int count = gone->ObjectCount();
  for (int i = 0; i < count; ++i) m_objInUse &= ~(1 << gone->ObjectAt(i));
  if (m_btnType[pos] == TypeCounter)
    m_countersUsed -= count;
  else
    m_eventsUsed -= count;
  if (gone->StateNumber() >= 0) m_stateInUse &= ~(1 << gone->StateNumber());
  for (int j = 0; j < m_btnCount; ++j) {
    cClauseObjBtn* b = m_btns[j];
    if (!b->inUse || j == pos) continue;
    if (b->link == pos)
      b->link = j;
    else if (b->link > pos)
      --b->link;
  }
  for (int j = pos; j < m_btnCount - 1; ++j) {
    cClauseObjBtn* to = m_btns[j];
    const cClauseObjBtn* from = m_btns[j + 1];
    to->Clear();
    for (int s = 0; s < cClauseObjBtn::kSlots; ++s) to->SetObject(s, from->ObjectAt(s));
    to->SetStateNumber(from->StateNumber());
    to->link = from->link == j + 1 ? j : from->link;
    to->triggerFlag = from->triggerFlag;
    to->SetAndFlag(from->AndFlag());
    to->inUse = true;
    to->closable = from->closable;
    m_btnType[j] = m_btnType[j + 1];
    to->setText(ButtonText(m_btnType[j], to->StateNumber()));
    to->SetTimerCodes(0);
  }
  cClauseObjBtn* last = m_btns[m_btnCount - 1];
  last->Clear();
  last->link = -1;
  last->hide();
  m_btnType[m_btnCount - 1] = TypeState;
  --m_btnCount;
  m_hover = -1;
  if (!m_loading) {
    if (m_tabs) m_tabs->clear();
    RefreshStateButtons();
    RefreshObjectTabs();
  }
}

void VirtualClauseTrig_UI::on_BtnClicked(QWidget* pWidget) {
  const int pos = PositionOf(pWidget);
  if (pos < 0 || pos >= m_btnCount) return;
  cClauseObjBtn* b = m_btns[pos];
  if (m_selected < 0) {
    m_selected = pos;
    b->selected = true;
    b->update();
    if (b->link >= 0) m_hover = pos;
  } else if (m_btns[m_selected]->link >= 0) {
    m_btns[m_selected]->link = pos;
    ClearSelectionMark();
    m_selected = -1;
    emit sig_CollectUIData(pWidget);
  } else if (pos == m_selected) {
    ClearSelectionMark();
    m_selected = -1;
  }
  if (m_stateArea) m_stateArea->update();
  update();
}

bool VirtualClauseTrig_UI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_trigBtn && event->type() == QEvent::MouseButtonRelease)
    m_trigReleasePos = static_cast<QMouseEvent*>(event)->pos();
  return QDialog::eventFilter(watched, event);
}

void VirtualClauseTrig_UI::OnBnClickedTrigger() {
  if (TriggerCloseHit(m_trigBtn, m_trigReleasePos)) {
    for (int i = 0; i < kStateButtons; ++i) m_btns[i]->triggerFlag = false;
    ClearSelectionMark();
    m_selected = -1;
  } else if (m_selected >= 0) {
    m_btns[m_selected]->triggerFlag = true;
    ClearSelectionMark();
    m_selected = -1;
  }
  m_trigReleasePos = QPoint();
  RefreshStateButtons();
  emit sig_CollectUIData(sender());
}

void VirtualClauseTrig_UI::on_BtnTouch(QWidget* pWidget) {
  const int oldHover = m_hover;
  const bool oldTrig = m_trigHover;
  if (m_selected >= 0) {
    if (pWidget == m_trigBtn) {
      m_trigHover = true;
    } else {
      const int pos = PositionOf(pWidget);
      if (pos >= 0 && pos < kStateButtons) {
        m_trigHover = false;
        m_hover = pos;
      }
    }
  }
  const int pos = PositionOf(pWidget);
  if (pos >= 0 && pos != m_current && m_btns[pos]->inUse) {
    m_current = pos;
    RefreshObjectTabs();
    ShowCurrentObjectEditor();
  }
  if ((oldHover != m_hover || oldTrig != m_trigHover) && m_stateArea) update();
}

void VirtualClauseTrig_UI::OnBnClickedClear() {
  if (m_clause)
    for (int i = 0; i < 10; ++i)
      if (cTrigObj* o = m_clause->TrigObjAt(i)) o->ResetValue();
  ClearTrigger();
  if (m_record) m_record->setPassCount(0);
  emit sig_CollectUIData(sender());
}

void VirtualClauseTrig_UI::CreateStateButton(int type, int state, int object) {
  if (m_btnCount >= kStateButtons) return;
  const int n = m_btnCount;
  cClauseObjBtn* b = m_btns[n];
  b->Clear();
  b->SetObject(0, object);
  b->SetStateNumber(state);
  b->setText(ButtonText(type, state));
  b->link = n;
  b->inUse = true;
  b->closable = 1;
  m_btnType[n] = type;
  ++m_btnCount;
  if (type == TypeCounter)
    ++m_countersUsed;
  else
    ++m_eventsUsed;
  if (object >= 0 && object < 31) m_objInUse |= 1 << object;
  if (state >= 0 && state < 31) m_stateInUse |= 1 << state;
}

void VirtualClauseTrig_UI::AddObjectToButton(int type, int position, int object) {
  cClauseObjBtn* b = ButtonAt(position);
  if (!b || !b->AddObject(object)) return;
  if (object >= 0 && object < 31) m_objInUse |= 1 << object;
  if (type == TypeCounter)
    ++m_countersUsed;
  else
    ++m_eventsUsed;
}

void VirtualClauseTrig_UI::RebuildStateButtons() {
  if (!m_clause) return;
  for (int i = 0; i < kStateButtons; ++i) {
    int state = 0;
    int mask = 0;
    if (!m_clause->ButtonEntryAt(i, &state, &mask)) break;
    // Objects the page does not have (or a second counter state on one
    // button) cannot come from the editor; a damaged table keeps the rest.
    const int allowed = ((1 << m_maxEvents) - 1) | 0x300;
    mask &= allowed & ~m_objInUse;
    if (state < 0 || state > 9 || (m_stateInUse & (1 << state)) || mask == 0) break;
    int first = -1;
    for (int o = 0; o < 10; ++o) {
      if (!(mask & (1 << o))) continue;
      const int type = o < 8 ? TypeState : TypeCounter;
      if (first < 0) {
        first = o;
        CreateStateButton(type, state, o);
      } else if ((o < 8) == (first < 8)) {
        AddObjectToButton(type, m_btnCount - 1, o);
      }
    }
  }
}

bool VirtualClauseTrig_UI::UpdateStateData(bool save) {
  if (!m_clause) return true;
  if (save) {
    m_clause->ClearTriggerFlags();
    m_clause->ClearLinks();
    for (int i = 0; i < m_btnCount && i < kStateButtons; ++i) {
      cClauseObjBtn* b = m_btns[i];
      if (!b->inUse) break;
      const int s = b->StateNumber();
      for (int k = 0; k < b->ObjectCount(); ++k)
        if (cTrigObj* o = m_clause->TrigObjAt(b->ObjectAt(k))) o->setOwnerState(s);
      cTrigState* st = m_clause->StateAt(s);
      if (!st) continue;
      st->next = (i + 1 < m_btnCount && m_btns[i + 1]->inUse) ? m_btns[i + 1]->StateNumber() : -1;
      const cClauseObjBtn* target = ButtonAt(b->link);
      st->elseState = (target && target->inUse && b->link < kStateButtons) ? target->StateNumber() : s;
      st->andMode = b->AndFlag();
      if (b->triggerFlag) m_clause->SetTriggerFlag(s);
    }
    if (m_btnCount > 0)
      m_clause->SetStartAndTriggerState(m_btns[0]->StateNumber(), m_btns[m_btnCount - 1]->StateNumber());
    for (LaTrigRecord* r : {m_record, &m_clause->record()}) {
      if (!r) continue;
      r->setPassCount(0);
      r->setRateStamp(r->sampleRate());
    }
    return true;
  }

  for (int i = 0; i < kStateButtons; ++i) {
    m_btns[i]->Clear();
    m_btns[i]->link = -1;
    m_btns[i]->hide();
  }
  m_btnCount = 0;
  m_eventsUsed = 0;
  m_countersUsed = 0;
  m_objInUse = 0;
  m_stateInUse = 0;
  m_current = -1;
  m_selected = -1;
  m_hover = -1;
  RebuildStateButtons();
  const LaTrigRecord& r = m_clause->record();
  for (int p = 0; p < m_btnCount; ++p) {
    cClauseObjBtn* b = m_btns[p];
    const int s = b->StateNumber();
    const cTrigState* st = m_clause->StateAt(s);
    if (!st) {
      b->link = p;
      b->triggerFlag = false;
      b->SetAndFlag(0);
      b->SetTimerCodes(0);
      continue;
    }
    b->link = -1;
    for (int q = 0; q < kStateButtons; ++q) {
      int entryState = -1;
      if (!m_clause->ButtonEntryAt(q, &entryState, nullptr)) break;
      if (entryState == st->elseState && (m_loading || m_btns[q]->inUse)) {
        b->link = q < m_btnCount ? q : -1;
        break;
      }
    }
    b->triggerFlag = m_clause->TriggerFlagOf(s);
    b->SetAndFlag(st->andMode);
    if (s < 8) {
      const uint16_t w = LeBytes::Get16(r.stateEntry(s) + 1);
      b->SetTimerCodes((w & 3) | (((w >> 2) & 3) << 8));
    } else {
      b->SetTimerCodes(0);
    }
  }
  RefreshStateButtons();
  m_loading = false;
  return true;
}

void VirtualClauseTrig_UI::RefreshStateButtons() {
  if (!m_btns[0]) return;
  for (int i = 0; i < kStateButtons; ++i) m_btns[i]->setVisible(i < m_btnCount);
  const int freeEvents = qMax(0, m_maxEvents - m_eventsUsed);
  if (m_addState) {
    m_addState->setText(QString("%1 %2").arg(tr("State x")).arg(freeEvents));
    m_addState->setEnabled(freeEvents > 0 && m_btnCount < kStateButtons);
  }
  if (m_cornerBtn) m_cornerBtn->setEnabled(freeEvents > 0);
  const int freeCounters = qMax(0, 2 - m_countersUsed);
  if (m_addCounter) {
    m_addCounter->setText(QString("%1 %2").arg(tr("Counter x")).arg(freeCounters));
    m_addCounter->setEnabled(freeCounters > 0 && m_btnCount < kStateButtons);
  }
  for (cClauseObjBtn* b : m_btns) b->update();
  if (m_stateArea) m_stateArea->update();
  update();
}
