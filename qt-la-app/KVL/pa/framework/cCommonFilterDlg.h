#pragma once

#include "pa/framework/cCommonWidgetChange.h"

// The base of every report view's filter widget.
class cCommonFilterDlg : public cCommonWidgetChange {
  Q_OBJECT

 public:
  // Resets the plain input widgets below root: texts cleared, boxes and
  // buttons unchecked, combo boxes to their first item.
  void ClearChildWidgets(QWidget* root);

 public slots:
  // Copies the inputs into the view's filter record.
  virtual void FilterApply() = 0;
  // Resets the inputs and the filter record.
  virtual void FilterClear() = 0;
  // Shows the filter record in the inputs.
  virtual void FilterUpdate2UI() = 0;
};
