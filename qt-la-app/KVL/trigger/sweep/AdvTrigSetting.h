#pragma once
// The settings of the timer and counter sweep of repeated captures: the
// timer range and step (or a number of random values in it), the counter
// range (or random values), and "Manual Stop Only". OK saves them to the
// user's settings file, which every step of the sweep reads.
#include <QDialog>

#include "trigger/record/AdvTrigSweep.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class AdvTrigSetting : public QDialog {
  Q_OBJECT
 public:
  explicit AdvTrigSetting(QWidget* parent = nullptr);

  void ShowSettings(const AdvTrigParams& params);
  const AdvTrigParams& Params() const { return m_params; }
  // ns of a typed time in a unit (1 ns .. 4 s): a plain decimal number with
  // an optional fraction, cut to whole ns; false for anything else, a
  // negative number or one too large.
  static bool ParseTimeText(const QString& text, int unit, int64_t* ns);
  static QString UnitText(int unit);

 private slots:
  void on_bnMinTimeUnit_clicked();
  void on_bnMaxTimeUnit_clicked();
  void on_bnTimeStepUnit_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked() { reject(); }
  void on_ckRandomTime_clicked() { UpdateUnitsAndEnables(); }
  void on_ckRandCounter_clicked() { UpdateUnitsAndEnables(); }

 private:
  void UpdateUnitsAndEnables();
  void ShowTime(QLineEdit* edit, int64_t ns, int* unit);

  AdvTrigParams m_params;
  int m_units[3] = {1, 1, 1};
  QGroupBox* m_gbAdjTimer;
  QLineEdit* m_edMinTime;
  QLineEdit* m_edMaxTime;
  QLineEdit* m_edTimeStep;
  QPushButton* m_bnMinTimeUnit;
  QPushButton* m_bnMaxTimeUnit;
  QPushButton* m_bnTimeStepUnit;
  QCheckBox* m_ckRandomTime;
  QLabel* m_lbTimeRand;
  QSpinBox* m_spTimeRandCount;
  QGroupBox* m_gbAdjCounter;
  QSpinBox* m_spMinCounter;
  QSpinBox* m_spMaxCounter;
  QCheckBox* m_ckRandCounter;
  QLabel* m_lbCounterRand;
  QSpinBox* m_spCounterRandCount;
  QCheckBox* m_ckManualStop;
  QPushButton* m_bnOK;
  QPushButton* m_bnCancel;
};
