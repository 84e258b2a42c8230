#pragma once
// The editor of one BiSS-C condition: control type, the command (IDS and
// CMD) or register access (ADR and slave ID) fields, IDL, the bypass count
// and up to eight data bytes as bit-pattern texts.
#include <QWidget>

#include "trigger/widgets/cEditValueChecker.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class BissC_TrigObj;

class BissC_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  BissC_TrigObjWidget(BissC_TrigObj* condition, QWidget* parent);
  ~BissC_TrigObjWidget() override;

  void SaveToObject();
  void LoadFromObject();
  void ResetEditor();
  void ApplyDataType();

  QGroupBox* gbCTS;
  QComboBox* cbCTS;
  QGroupBox* gbCommands;
  QLabel* lbIDS;
  QLineEdit* leIDS;
  QLabel* lbCMD;
  QComboBox* cbCMD;
  QGroupBox* gbIDL;
  QLineEdit* leIDL;
  QCheckBox* cbByPass;
  QSpinBox* spBypass;
  QLabel* lbBypass;
  QGroupBox* gbDataHex;
  QComboBox* cbDataSize;
  QLineEdit* edData[8];

 public slots:
  void on_cbByPass_clicked();
  void on_cbCTS_currentIndexChanged(int index);
  void on_cbDataSize_currentIndexChanged(int index);

 private:
  bool IsRegisterAccess() const;
  void ApplyCtsType();
  void FillCommandList(bool registerAccess);
  void RefreshDataEdits();

  BissC_TrigObj* m_condition;
  cEditValueChecker m_checker;
};
