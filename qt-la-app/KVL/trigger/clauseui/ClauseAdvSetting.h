#pragma once
// The advanced setting panel of a clause state: whether timer 1 and 2 take
// part in the state's condition (reached or not yet reached), and what a
// true condition does (reset counter 1 or 2, start timer 1 or 2 from
// reset), with the two timers' times. The panel never writes the record:
// each change is reported with sigUpdateAdvSetting and the page stores it.
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class ClauseAdvSetting : public QWidget {
  Q_OBJECT
 public:
  // clause: the 88-byte clause section of the page's record.
  ClauseAdvSetting(const uint8_t* clause, int state, uint64_t sampleRate, QWidget* parent = nullptr);

  void LoadState(const uint8_t* clause, int state);
  int ClockPeriodPs() const { return m_clockPeriod; }

 signals:
  void sigUpdateAdvSetting(int timer1Code, int timer2Code, int actions);

 private slots:
  void on_ckTimer1_clicked();
  void on_ckTimer2_clicked();
  void on_cbTimer1Cond_currentIndexChanged(int index);
  void on_cbTimer2Cond_currentIndexChanged(int index);
  void on_ckRstCnt1_clicked();
  void on_ckRstCnt2_clicked();
  void on_ckRstTimer1_clicked();
  void on_ckRstTimer2_clicked();

 private:
  void Report();
  void RefreshControls();
  static void FillCodes(QComboBox* box);
  static void SelectCode(QComboBox* box, int code);

  bool m_loading = true;
  int m_clockPeriod = 0;
  QGroupBox* m_gbTimerCondition;
  QCheckBox* m_ckTimer1;
  QComboBox* m_cbTimer1Cond;
  QLabel* m_lbTimer1Time;
  QCheckBox* m_ckTimer2;
  QComboBox* m_cbTimer2Cond;
  QLabel* m_lbTimer2Time;
  QGroupBox* m_gbConditionFit;
  QCheckBox* m_ckRstCnt1;
  QCheckBox* m_ckRstCnt2;
  QCheckBox* m_ckRstTimer1;
  QCheckBox* m_ckRstTimer2;
};
