#pragma once
// The editor of one 10BASE-T1S frame condition: destination and source
// address, EtherType/Length and eight data bytes as bit-pattern texts, the
// data type (raw bytes at an optional offset, or the IPv4 source and
// destination addresses) and the offset.
#include <QWidget>

#include "trigger/widgets/cEditValueChecker.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class XBaseT1S_TrigObj;

class XBaseT1S_TrigObjWidget : public QWidget {
  Q_OBJECT
 public:
  XBaseT1S_TrigObjWidget(XBaseT1S_TrigObj* owner, QWidget* parent);
  ~XBaseT1S_TrigObjWidget() override;

  void SaveToObj();
  void LoadFromObj();
  void ResetEditor();
  void SetupTabOrder();

  QLineEdit* in_DA[6];
  QLineEdit* in_SA[6];
  QLineEdit* in_ET1;
  QLineEdit* in_ET2;
  QComboBox* cbDataType;
  QGroupBox* cbOffset;
  QSpinBox* spOfs;
  QGroupBox* gbIPv4;
  QGroupBox* gbRaw;
  QLineEdit* Input_D[8];
  QLineEdit* Input_D_IP[8];
  QLabel* label_D[8];

 public slots:
  void on_cbDataType_currentIndexChanged(int index);
  void on_cbOffset_clicked(bool checked);
  void on_spOfs_valueChanged(int n);

 private:
  XBaseT1S_TrigObj* m_owner;
  cEditValueChecker m_checker;
};
