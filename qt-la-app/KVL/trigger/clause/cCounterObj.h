#pragma once
// Counter 1 or 2 of a clause (objects 8 and 9): a loop count stored as
// count - 1 in the clause section, edited in a cCnterObjDlg.
#include "trigger/clause/cTrigObj.h"

class cCnterObjDlg;

class cCounterObj : public cTrigObj {
  Q_OBJECT
 public:
  cCounterObj(int ownerState, int index);

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  uint32_t value() const { return m_value; }
  void setValue(uint32_t v) { m_value = v; }
  cCnterObjDlg* counterEditor() const;

 private:
  uint32_t m_value = 0;
};
