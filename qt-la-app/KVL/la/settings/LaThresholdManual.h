#pragma once
// Small dialog in which the thresholds of one pod are typed in volts.
#include <QDialog>

#include "la/settings/ManualThresholdRequest.h"

class QDoubleSpinBox;
class QLabel;

class LaThresholdManual : public QDialog {
  Q_OBJECT
 public:
  LaThresholdManual(const ManualThresholdRequest& request, QWidget* parent);

  double GetValue(int row) const;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();

 private:
  QLabel* m_labels[4];
  QDoubleSpinBox* m_spins[4];
};
