#include "trigger/protocol/VirtualClauseTrig_UI.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cstring>

#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clause/cTrigObj.h"
#include "trigger/clauseui/ClauseAdvSetting.h"
#include "trigger/clauseui/TriggerResources.h"
#include "trigger/clauseui/cClauseObjBtn.h"
#include "trigger/clauseui/cZqClosableBtn.h"
#include "trigger/clauseui/cZqTabCtrl.h"
#include "trigger/protocol/GetDecoderSettingDlg.h"
#include "trigger/protocol/TrigDecodeSource.h"

VirtualClauseTrig_UI::VirtualClauseTrig_UI(LaTrigRecord* record, QWidget* parent)
    : QDialog(parent), m_record(record) {
  InitTriggerResources();
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  setFont(QFont("Arial", 9));
}

VirtualClauseTrig_UI::~VirtualClauseTrig_UI() {
  // The model owns the objects, which own their editors: it goes first so
  // that no editor is left inside the tab control being deleted.
  if (m_tabs) m_tabs->clear();
  delete m_clause;
  m_clause = nullptr;
  for (cClauseObjBtn*& b : m_btns) {
    delete b;
    b = nullptr;
  }
  delete m_trigBtn;
  delete m_addState;
  delete m_addCounter;
  delete m_objGroup;
  delete m_advBtn;
  delete m_runLabel;
  delete m_adv;
}

void VirtualClauseTrig_UI::StampRecordRate(bool loading, LaTrigRecord* record) {
  if (loading || !record) return;
  record->setRateStamp(record->sampleRate());
}

void VirtualClauseTrig_UI::SetOkButton(cClauseTrig_Virtual*, QAbstractButton* ok) { m_okButton = ok; }

void VirtualClauseTrig_UI::onEditValueErr(QObject* pEdit, bool fErr) {
  m_watched[pEdit] = fErr;
  bool anyError = false;
  for (bool e : qAsConst(m_watched)) anyError |= e;
  if (m_okButton) m_okButton->setEnabled(!anyError);
}

bool VirtualClauseTrig_UI::HasDecoder(const QString& name) const {
  return GetDecoderSettingDlg::CountMatchingDecoders(name, m_decodeSource) > 0;
}

bool VirtualClauseTrig_UI::FetchDecoderSettings(const QString& name, unsigned char* out) {
  const int count = GetDecoderSettingDlg::CountMatchingDecoders(name, m_decodeSource);
  if (count == 0 || !out) return false;
  GetDecoderSettingDlg dlg(name, m_decodeSource, this);
  if (count > 1 && dlg.exec() != QDialog::Accepted) return false;
  return dlg.GetSelectedDecoderSettings(out);
}

void VirtualClauseTrig_UI::SaveStateButtons() {
  if (m_clause) {
    m_clause->ClearRecordBody();
    m_clause->ClearButtonTable();
    for (int i = 0; i < m_btnCount && i < kStateButtons; ++i) {
      cClauseObjBtn* b = m_btns[i];
      if (!b || !b->inUse) break;
      m_clause->SetButtonEntry(i, true, b->StateNumber(), b->ObjectMask());
    }
  }
  UpdateData(true);
}

void VirtualClauseTrig_UI::ClearTrigger() {
  if (!m_clause) return;
  for (int i = 0; i < kButtons; ++i)
    if (cTrigObj* o = m_clause->TrigObjAt(i)) o->ResetValue();
  m_clause->ClearLinks();
  m_clause->ClearTriggerFlags();
  m_clause->ClearButtonTable();
  if (m_tabs) m_tabs->clear();
  ClearSelectionMark();
  m_selected = -1;
  m_current = -1;
  while (m_btnCount > 0) OnBnClickedBnDelete();
  if (cTrigState* s = m_clause->StateAt(0)) {
    s->andMode = 0;
    s->triggerFlag = 1;
    s->elseState = 0;
  }
  OnBnClickedBnAddstate();
}

cClauseObjBtn* VirtualClauseTrig_UI::ButtonAt(int position) const {
  return position >= 0 && position < kButtons ? m_btns[position] : nullptr;
}

int VirtualClauseTrig_UI::ButtonType(int position) const {
  return position >= 0 && position < kButtons ? m_btnType[position] : -1;
}

int VirtualClauseTrig_UI::PositionOf(const QWidget* button) const {
  for (int i = 0; i < kButtons; ++i)
    if (m_btns[i] && m_btns[i] == button) return i;
  return -1;
}
