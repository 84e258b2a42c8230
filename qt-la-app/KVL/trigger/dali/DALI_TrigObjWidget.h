#pragma once
// The editor of one DALI condition: a frame kind (102 control gear, 103
// control devices), a command type and entries of the address, data and
// opcode lists, each choice writing the frame bytes as two-digit
// hexadecimal values and masks; in custom mode the bytes are typed. Lists
// refill in cascade: the frame kind fills the command types, which fill
// the address, data and opcode lists, whose first entries write the fields.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class DALI_TrigObj;
class cEditValueChecker;

class DALI_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  DALI_TrigObjWidget(DALI_TrigObj* condition, QWidget* parent = nullptr);
  ~DALI_TrigObjWidget() override;

  void StoreToCondition();
  void LoadFromCondition();
  void ResetEditor();

  // v as two upper-case hexadecimal digits (at least).
  static QString Hex2(int v);

  QComboBox* cbDALIType;
  QCheckBox* cbCustome;
  QComboBox* cbDALICMDType;
  QCheckBox* cbArc;
  QLabel* labelAddr;
  QComboBox* cbAddr;
  QLabel* labelData;
  QComboBox* cbData;
  QLabel* labelOpcode;
  QComboBox* cbOpcode;
  QGroupBox* gbData;
  QLabel* label_4;
  QLineEdit* editAddr;
  QLabel* labelCData;
  QLineEdit* editData;
  QLabel* labelCOpcode;
  QLineEdit* editOpcode;
  QLabel* label;
  QLineEdit* editAddrMask;
  QLabel* label_2;
  QLineEdit* editDataMask;
  QLabel* label_3;
  QLineEdit* editOpcodeMask;
  QCheckBox* cbDataNot;
  QCheckBox* cbAuxPtn;
  QCheckBox* cbAuxMask;
  QCheckBox* cbBackFrame;
  QCheckBox* cbDataRange;

 public slots:
  void on_cbDALIType_currentIndexChanged(int index);
  void on_cbDALICMDType_currentIndexChanged(int index);
  void on_cbAddr_currentIndexChanged(int index);
  void on_cbData_currentIndexChanged(int index);
  void on_cbOpcode_currentIndexChanged(int index);
  void on_cbArc_toggled(bool checked);
  void on_cbCustome_toggled(bool checked);
  void on_editAddr_textChanged(const QString& text);
  void on_editData_textChanged(const QString& text);
  void on_editOpcode_textChanged(const QString& text);

 private:
  bool Is103() const;
  // 1 while "Arc power" is not checked: the selector bit of the address byte.
  int Selector() const;
  void SetDataRowHidden(bool hidden);
  void SetOpcodeRowHidden(bool hidden);
  void FillAddressList(int type);
  void Fill103Lists(int addressIndex);
  static void FilterHex(QLineEdit* edit, const QString& text);

  DALI_TrigObj* m_condition;
  cEditValueChecker* m_checker;
};
