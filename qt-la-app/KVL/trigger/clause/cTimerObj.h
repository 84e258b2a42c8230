#pragma once
// Timer 1 or 2 of a clause (objects 10 and 11): a time in ns, stored as a
// count of trigger-clock periods, edited in a cTimerObjDlg.
#include "trigger/clause/cTrigObj.h"

class cTimerObjDlg;

class cTimerObj : public cTrigObj {
  Q_OBJECT
 public:
  explicit cTimerObj(int index);

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  uint64_t value() const { return m_value; }
  void setValue(uint64_t ns) { m_value = ns; }
  double step() const { return m_step; }
  cTimerObjDlg* timerEditor() const;

 private:
  uint64_t m_value = 0;
  double m_step = 5.0;
};
