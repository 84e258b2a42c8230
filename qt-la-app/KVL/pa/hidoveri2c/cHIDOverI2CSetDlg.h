#pragma once

#include "pa/framework/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class cChannelWidget;
class cHIDOverI2CParam;

// The HID over I2C settings page: SCL and SDA channels or the analyzer's
// own I2C port, threshold and address mode.
class cHIDOverI2CSetDlg : public cCommonSetDlg {
  Q_OBJECT

 public:
  explicit cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent = nullptr);
  ~cHIDOverI2CSetDlg() override;

  cChannelWidget* channelWidget = nullptr;
  QGridLayout* m_ChannelGridLayout = nullptr;
  QGroupBox* groupBox_3 = nullptr;
  QComboBox* m_CB_AddrMode = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;

 public slots:
  void SettingOK() override;
  void SettingDefault() override;

 private:
  void BuildForm();

  cHIDOverI2CParam* param_;
};
