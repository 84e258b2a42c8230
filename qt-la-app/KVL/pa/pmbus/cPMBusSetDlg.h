#pragma once

#include "pa/framework/cCommonSetDlg.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QToolButton;
class cChannelWidget;
class cPMBusParam;

// The PMBus settings page: SCL and SDA channels or the analyzer's own
// port, threshold, addressing mode, PEC and the clock-stretching checks.
// OK writes the page into the settings record; the clock-stretching box
// and its dialog write the record at once.
class cPMBusSetDlg : public cCommonSetDlg {
  Q_OBJECT

 public:
  explicit cPMBusSetDlg(cPMBusParam* param, QWidget* parent = nullptr);
  ~cPMBusSetDlg() override;

  cChannelWidget* channelWidget = nullptr;
  QGridLayout* m_ChannelGridLayout = nullptr;
  QGroupBox* groupBox_3 = nullptr;
  QComboBox* m_CB_AddrMode = nullptr;
  QCheckBox* m_CK_PEC = nullptr;
  QCheckBox* ckClkStretching = nullptr;
  QToolButton* bnClkStretching = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;

 public slots:
  void SettingOK() override;
  void SettingDefault() override;
  void on_bnClkStretching_clicked();
  void on_ckClkStretching_clicked(bool checked);

 private:
  void BuildForm();
  void ClearStretchingChecks();

  cPMBusParam* param_;
};
