#pragma once
// Editor of a clause counter: the loop count (1 to 32767) that the counter
// stores as count - 1.
#include <QWidget>

class QSpinBox;
class cCounterObj;

class cCnterObjDlg : public QWidget {
  Q_OBJECT
 public:
  cCnterObjDlg(cCounterObj* counter, QWidget* parent);

  void TakeValue();
  void ShowDefault();
  void ShowObjectValue();

 private:
  cCounterObj* m_counter;
  int m_count = 0;
  QSpinBox* m_spin;
};
