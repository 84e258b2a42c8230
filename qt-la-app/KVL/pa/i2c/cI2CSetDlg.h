#pragma once

#include "pa/framework/cCommonSetDlg.h"

class QComboBox;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QToolButton;
class cChannelWidget;
class cI2CParam;

// The I2C settings page: SCL and SDA channels or the analyzer's own I2C
// port, threshold, sample rate, address mode and the clock-stretching
// checks. OK writes the page into the settings record.
class cI2CSetDlg : public cCommonSetDlg {
  Q_OBJECT

 public:
  explicit cI2CSetDlg(cI2CParam* param, QWidget* parent = nullptr);
  ~cI2CSetDlg() override;

  cChannelWidget* channelWidget = nullptr;
  QGridLayout* m_ChannelGridLayout = nullptr;
  QGroupBox* groupBox_3 = nullptr;
  QComboBox* cbSampleRate = nullptr;
  QComboBox* m_CB_AddrMode = nullptr;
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

  cI2CParam* param_;
};
