#include "trigger/clause/cCounterObj.h"

#include "trigger/clause/cCnterObjDlg.h"
#include "trigger/record/LaTrigRecord.h"

cCounterObj::cCounterObj(int ownerState, int index) : cTrigObj(ownerState, index, KindCounter) {
  auto* dlg = new cCnterObjDlg(this, nullptr);
  dlg->hide();
  setEditor(dlg);
}

cCnterObjDlg* cCounterObj::counterEditor() const { return qobject_cast<cCnterObjDlg*>(editor()); }

bool cCounterObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int slot = index() - 8;
  if (!r || slot < 0 || slot > 1) return true;
  const uint8_t bit = uint8_t(1u << slot);
  if (encode) {
    if (cCnterObjDlg* dlg = counterEditor()) dlg->TakeValue();
    r->setCounterValue(slot, m_value);
    r->setResourceEnable(enabled() ? (r->resourceEnable() | bit) : (r->resourceEnable() & ~bit));
  } else {
    m_value = r->counterValue(slot);
    setEnabled(r->resourceEnable() & bit);
  }
  return true;
}

void cCounterObj::ShowEditor(const QRect&, QTabWidget*) {
  if (QWidget* e = editor()) e->show();
  setShown(true);
}

void cCounterObj::HideEditor() {
  if (QWidget* e = editor()) {
    e->hide();
    setShown(false);
  }
}

void cCounterObj::ResetValue() {
  if (cCnterObjDlg* dlg = counterEditor())
    dlg->ShowDefault();
  else
    setEnabled(false);
}

void cCounterObj::UpdateEditor() {
  if (cCnterObjDlg* dlg = counterEditor()) dlg->ShowObjectValue();
}
