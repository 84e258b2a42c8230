#pragma once

#include "pa/framework/cCommonFilterDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class cPMBusFilter;

// The PMBus filter panel of a report view: the address, command, PEC,
// acknowledge and direction conditions of the PMBus filter record.
class PMBusFilterWidget : public cCommonFilterDlg {
  Q_OBJECT

 public:
  explicit PMBusFilterWidget(cPMBusFilter* filter);

  QLabel* m_stChkAddr;
  QCheckBox* m_CK_Not7BitAddr;
  QLineEdit* m_edAddrValue;
  QLabel* label;
  QCheckBox* m_CK_NotCmdValue;
  QLineEdit* m_edCmdValue;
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
  cPMBusFilter* filter_;
};
