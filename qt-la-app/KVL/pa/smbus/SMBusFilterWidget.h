#pragma once

#include "pa/framework/cCommonFilterDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class cSMBusFilter;

// The SMBus filter panel of a report view: the address, command, SPD,
// PEC, acknowledge and direction conditions of the SMBus filter record.
class SMBusFilterWidget : public cCommonFilterDlg {
  Q_OBJECT

 public:
  explicit SMBusFilterWidget(cSMBusFilter* filter);

  QLabel* m_stChkAddr;
  QCheckBox* m_CK_Not7BitAddr;
  QLineEdit* m_edAddrValue;
  QLabel* label;
  QCheckBox* m_CK_NotCmdValue;
  QLineEdit* m_edCmdValue;
  QCheckBox* m_CK_NotSPD;
  QCheckBox* m_CK_VAILDPEC;
  QCheckBox* m_CK_INVAILDPEC;
  QCheckBox* m_CK_ACKADDR;
  QCheckBox* m_CK_NACKADDR;
  QCheckBox* m_CK_Read;
  QCheckBox* m_CK_Write;

 public slots:
  void FilterApply() override;
  void FilterClear() override;
  void FilterUpdate2UI() override;

 private:
  cSMBusFilter* filter_;
};
