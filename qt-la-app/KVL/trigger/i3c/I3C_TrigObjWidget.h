#pragma once
// The editor of one I3C condition: the address with R/W and ACK, the
// Common Command Code with its T bit, and either up to four SDR data bytes
// with their T bits (the ENTDAA provisioned ID for ENTDAA), or one HDR
// word with its preamble for ENTHDR0 to ENTHDR2.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class I3C_TrigObj;
class cEditValueChecker;

class I3C_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kEntdaaRow = 8;
  static constexpr int kRstdaaRow = 7;

  I3C_TrigObjWidget(I3C_TrigObj* condition, QWidget* parent);
  ~I3C_TrigObjWidget() override;

  void SaveToObject();
  void PackEntdaaData();
  void ResetEditor();
  void LoadFromObject();
  void ShowEntdaaData();
  void SetEntdaaMode(bool on);
  void UpdateOffsetEnables();

  QGroupBox* gbAddress;
  QLineEdit* edAddr_Value;
  QComboBox* cbAddr_ACK;
  QComboBox* cbAddr_RW;
  QGroupBox* gbCommand;
  QComboBox* cbCCC;
  QComboBox* cbT;
  QGroupBox* gbData;
  QRadioButton* raAnyPos;
  QRadioButton* raFixOfs;
  QSpinBox* spOffset;
  QLabel* lbOffset;
  QLineEdit* edData_Value[4];
  QComboBox* cbData_ACK[4];
  QGroupBox* gbHDRData;
  QRadioButton* raAnyPos_HDR;
  QRadioButton* raFixOfs_HDR;
  QSpinBox* spOffset_HDR;
  QLabel* lbOffset_HDR;
  QLabel* lbPreamble_HDR;
  QComboBox* cbPreamble_HDR;
  QLabel* lbData_HDR;
  QLineEdit* edData_HDR;

 public slots:
  void on_cbCCC_currentIndexChanged(int row);
  void on_spOffset_valueChanged(int value);
  void on_raAnyPos_clicked();
  void on_raFixOfs_clicked();
  void on_raAnyPos_HDR_clicked();
  void on_raFixOfs_HDR_clicked();

 private:
  bool EntdaaWanted() const;
  void FillTSelections();

  I3C_TrigObj* m_condition;
  cEditValueChecker* m_checker;
  cEditValueChecker* m_hdrChecker;
  bool m_entdaaShown = false;
};
