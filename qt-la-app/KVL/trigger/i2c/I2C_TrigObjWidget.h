#pragma once
// The editor of one I2C condition: address mode, address pattern with its
// R/W and acknowledge, equal/not-equal toggles, and up to four data byte
// patterns with their acknowledges at a fixed or any offset. Invalid
// patterns, and a fixed offset that leaves no room for the data, are
// reported to the page, which keeps OK disabled meanwhile.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class I2C_TrigObj;
class cEditValueChecker;

class I2C_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  I2C_TrigObjWidget(I2C_TrigObj* condition, QWidget* parent);
  ~I2C_TrigObjWidget() override;

  // Editor into the condition; returns the address mode index.
  int SaveToObject();
  void ResetEditor();
  void LoadFromObject();
  void ApplyAddressMode();
  void UpdateEqualIcons();
  // False while a fixed offset plus the data bytes passes byte 255.
  bool OffsetFits() const;

  QGroupBox* gbAddress;
  QComboBox* cbAddressMode;
  QLineEdit* edAddr_Value;
  QToolButton* bnAddrEqu;
  QComboBox* cbAddr_RW;
  QComboBox* cbAddr_ACK;
  QGroupBox* gbData;
  QRadioButton* raFixOfs;
  QSpinBox* spOffset;
  QLabel* lbOffset;
  QRadioButton* raAnyPos;
  QToolButton* bnDataEqu;
  QLineEdit* edData_Value[4];
  QComboBox* cbData_ACK[4];

  bool addrEqualUi = true;
  bool dataEqualUi = true;

 public slots:
  void on_cbAddressMode_currentIndexChanged(int index);
  void on_raAnyPos_clicked();
  void on_raFixOfs_clicked();
  void on_bnAddrEqu_clicked();
  void on_bnDataEqu_clicked();

 private:
  void CheckOffset();
  int EditedDataBytes() const;

  I2C_TrigObj* m_condition;
  cEditValueChecker* m_checker;
  int m_addressBits = 8;
};
