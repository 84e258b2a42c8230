#pragma once
// Editor of a clause timer: a time typed in ns, us, ms or s, with the
// trigger-clock period shown as its step.
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class cTimerObj;

class cTimerObjDlg : public QWidget {
  Q_OBJECT
 public:
  cTimerObjDlg(cTimerObj* timer, QWidget* parent);

  void ShowDefault();
  void ShowObjectValue();

  int unit() const { return m_unit; }
  uint64_t value() const { return m_value; }

  // Texts of a value in a unit (0 ns, 1 us, 2 ms, 3 s) and back.
  static QString FormatInUnit(uint64_t ns, int unit);
  static uint64_t ParseInUnit(const QString& text, int unit);
  static int BestUnit(uint64_t ns);
  static QString FormatStep(double ns);

 public slots:
  void OnBnClickedOk();
  void onTimeUnitClicked();
  void on_edTime_editingFinished();

 private:
  void ShowValue();

  cTimerObj* m_timer;
  int m_unit = 0;
  uint64_t m_value = 5;
  double m_step = 5.0;
  QLineEdit* m_edTime;
  QPushButton* m_pbTimeUnit;
  QLabel* m_lbMin;
  QLabel* m_lbMax;
  QLabel* m_lbStep;
};
