#pragma once

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the 24-series EEPROM decoder: channels, device
// addressing (control code, 7-bit, 8-bit), word-address width, the
// 24LCS61/62 commands, the glitch filter, the 13 item colours and the
// decode range. It writes into the host record only on OK (everything, and
// 1 at +248) and on Cancel (2 at +248); opening it writes nothing.
class I2CEEPROMDlgQt : public cZqDialog {
  Q_OBJECT

 public:
  I2CEEPROMDlgQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual bool LoadFromConfig();
  virtual void SaveToConfig();
  virtual void CancelToConfig();

  static constexpr int kColourCount = 13;
  struct Form {
    ZqSpinBox* m_spClk = nullptr;
    ZqSpinBox* m_spData = nullptr;
    QRadioButton* m_rbCtrlCode = nullptr;
    QRadioButton* m_rb7Bit = nullptr;
    QRadioButton* m_rb8Bit = nullptr;
    QComboBox* m_cbAddrWidth = nullptr;
    QCheckBox* m_ckTextChk = nullptr;
    QCheckBox* m_ckIgnoreGlitch = nullptr;
    ZqFieldColorPicker* colours[kColourCount] = {};
    ZqRangeCtrl* m_cbBegin = nullptr;
    ZqRangeCtrl* m_cbEnd = nullptr;
    QPushButton* m_bnDefault = nullptr;
    QPushButton* m_bnOK = nullptr;
    QPushButton* m_bnCancel = nullptr;
  };
  const Form& form() const { return ui_; }

 private slots:
  void on_m_bnDefault_clicked();
  void on_m_bnOK_clicked();
  void on_m_bnCancel_clicked();
  void on_m_rbCtrlCode_clicked();
  void on_m_rb7Bit_clicked();
  void on_m_rb8Bit_clicked();
  void on_m_ckTextChk_clicked();

 private:
  void BuildForm();
  void SetDefaults();
  void ApplyWidthRule();

  Form ui_;
  _PLUGINCFG* cfg_;
};
