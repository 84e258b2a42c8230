#include "trigger/clause/cTimerObj.h"

#include "core/TriggerClockRate.h"
#include "trigger/clause/cTimerObjDlg.h"
#include "trigger/record/LaTrigRecord.h"

cTimerObj::cTimerObj(int index) : cTrigObj(-1, index, KindTimer) {
  auto* dlg = new cTimerObjDlg(this, nullptr);
  dlg->hide();
  setEditor(dlg);
}

cTimerObjDlg* cTimerObj::timerEditor() const { return qobject_cast<cTimerObjDlg*>(editor()); }

bool cTimerObj::ConvertObj(bool encode, LaTrigRecord* r) {
  const int slot = index() - 10;
  if (!r || slot < 0 || slot > 1) return true;
  const uint8_t bit = uint8_t(1u << slot);
  const uint64_t rate = r->sampleRate();
  if (encode) {
    if (cTimerObjDlg* dlg = timerEditor()) dlg->on_edTime_editingFinished();
    // Exact tick arithmetic: a whole-ns period would be wrong for the
    // 300 MHz and 333 MHz trigger clocks.
    r->setTimerValue(slot, NsToTriggerTicks(m_value, rate));
    r->setResourceEnable(enabled() ? (r->resourceEnable() | bit) : (r->resourceEnable() & ~bit));
  } else {
    m_value = TriggerTicksToNs(r->timerValue(slot), rate);
    m_step = 1e9 / double(TriggerClockRate(rate));
    setEnabled(r->resourceEnable() & bit);
  }
  return true;
}

void cTimerObj::ShowEditor(const QRect&, QTabWidget*) {
  if (QWidget* e = editor()) e->show();
  setShown(true);
}

void cTimerObj::HideEditor() {
  if (QWidget* e = editor()) {
    e->hide();
    setShown(false);
  }
}

void cTimerObj::ResetValue() {
  if (cTimerObjDlg* dlg = timerEditor())
    dlg->ShowDefault();
  else
    setEnabled(false);
}

void cTimerObj::UpdateEditor() {
  if (cTimerObjDlg* dlg = timerEditor()) dlg->ShowObjectValue();
}
