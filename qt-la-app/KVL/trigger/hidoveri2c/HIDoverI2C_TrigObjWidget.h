#pragma once
// The editor of one HID over I2C condition: address mode, address pattern
// with R/W and acknowledge, and the HID descriptor pattern to match.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class HIDoverI2C_TrigObj;
class cEditValueChecker;

class HIDoverI2C_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj* condition, QWidget* parent);
  ~HIDoverI2C_TrigObjWidget() override;

  void SaveToObject();
  void LoadFromObject();
  void ResetEditor();
  void ApplyAddressMode();

  QGroupBox* gbAddress;
  QComboBox* cbAddressMode;
  QLineEdit* edAddr_Value;
  QComboBox* cbAddr_RW;
  QComboBox* cbAddr_ACK;
  QGroupBox* gbData;
  QComboBox* cbDescriptor;

 public slots:
  void on_cbAddressMode_currentIndexChanged(int index);
  void on_cbDescriptor_currentIndexChanged(int index);

 private:
  HIDoverI2C_TrigObj* m_condition;
  cEditValueChecker* m_checker;
};
