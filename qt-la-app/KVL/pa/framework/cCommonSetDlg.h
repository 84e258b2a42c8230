#pragma once

#include "pa/framework/cCommonWidgetChange.h"

class cThresWidget;

// The base of every protocol settings page: it owns the threshold widget
// the pages place in their forms and declares the slots through which the
// protocol dialogs apply, cancel and default the settings.
class cCommonSetDlg : public cCommonWidgetChange {
  Q_OBJECT

 public:
  cCommonSetDlg();
  ~cCommonSetDlg() override;

  cThresWidget* thresholdWidget = nullptr;

 public slots:
  // Copies the page's inputs into the settings record.
  virtual void SettingOK() = 0;
  virtual void SettingCancel() {}
  // Loads the defaults into the inputs.
  virtual void SettingDefault() = 0;
  virtual void on_CustDlgClickOK() {}
};
