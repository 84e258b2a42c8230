#pragma once

#include "pa/framework/cCommonFilterDlg.h"

class QCheckBox;
class cHIDOverI2CFilter;

// The HID over I2C filter panel: six boxes naming the rows to hide.
class HIDOverI2CFilterWidget : public cCommonFilterDlg {
  Q_OBJECT

 public:
  explicit HIDOverI2CFilterWidget(cHIDOverI2CFilter* filter);

  QCheckBox* m_CK_HID;
  QCheckBox* m_CK_NotHID;
  QCheckBox* m_CK_ReportDesc;
  QCheckBox* m_CK_NotReportDesc;
  QCheckBox* m_CK_Read;
  QCheckBox* m_CK_Write;

 public slots:
  void FilterApply() override;
  void FilterClear() override;
  void FilterUpdate2UI() override;

 private:
  cHIDOverI2CFilter* filter_;
};
