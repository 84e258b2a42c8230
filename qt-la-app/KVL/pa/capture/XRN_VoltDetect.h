#pragma once

#include "pa/capture/VoltDetectSetting.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The "Voltage Detect" form of the storage-protocol settings dialogs: which
// of the probe's two supply rails to watch and, when the display rule is
// shown, how often their levels appear in the report. Edits a copy of the
// module's VoltDetectSetting.
class XRN_VoltDetect : public QWidget {
  Q_OBJECT

 public:
  explicit XRN_VoltDetect(QWidget* parent = nullptr);

  void SetDisplayRuleVisible(bool visible);
  // A record whose valid byte is 0 loads the defaults.
  void SetSettings(const VoltDetectSetting& setting);
  // Stores the names only; the check boxes show them at the next load.
  void SetRailNames(const QString& rail0, const QString& rail1);
  void LoadSettings();
  VoltDetectSetting GetSettings();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();

  VoltDetectSetting m_setting;

  QGroupBox* groupBox = nullptr;
  QCheckBox* cbA0 = nullptr;
  QCheckBox* cbA1 = nullptr;
  QGroupBox* gbDisplayRule = nullptr;
  QLabel* label = nullptr;
  QLineEdit* editTime = nullptr;
  QComboBox* cbUnit = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* editRptCount = nullptr;
  QLabel* label_5 = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* editVoltChange = nullptr;
  QLabel* label_4 = nullptr;
};
