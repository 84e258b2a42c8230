#pragma once
// The editor of one CAN condition: the trigger mode (11-bit or 29-bit
// identifier, data, or both), the identifier pattern, and eight data byte
// patterns at a byte offset. Invalid patterns are reported to the page,
// which keeps OK disabled meanwhile.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class CAN_TrigObj;
class cEditValueChecker;

class CAN_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  CAN_TrigObjWidget(CAN_TrigObj* condition, QWidget* parent = nullptr);
  ~CAN_TrigObjWidget() override;

  void SaveToObject();
  void LoadFromObject();
  void ResetEditor();
  void UpdateEnables();

  QLabel* label_2;
  QComboBox* cbTrigMode;
  QLabel* label_5;
  QLineEdit* edID_Value;
  QGroupBox* gbData;
  QGroupBox* groupBox;
  QCheckBox* ckAnyOfs;
  QLabel* lbDataOfs;
  QSpinBox* spDataOfs;
  QLabel* lbDataOfsByte;
  QLineEdit* edData_Value[8];

 public slots:
  void on_cbTrigMode_currentIndexChanged(int index);

 private:
  CAN_TrigObj* m_condition;
  int m_lastMode = -2;
  cEditValueChecker* m_checker;
};
