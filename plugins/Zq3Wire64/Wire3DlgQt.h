#pragma once

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the 3-Wire decoder: the four channels, the
// application (LED driver, LCD driver and its chip, EEPROM with chip and
// organisation), the chip-select level and data edge, the label colours and
// the decode range. It writes into the host record only on OK (everything,
// and 1 at +248) and on Cancel (2 at +248): opening it, even on settings
// never stored, and the Default button change only the controls.
class Wire3DlgQt : public cZqDialog {
  Q_OBJECT

 public:
  Wire3DlgQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual bool LoadFromConfig();
  virtual void StoreToConfig();
  virtual void CancelToConfig();

  struct Form {
    ZqSpinBox* m_spCS = nullptr;
    ZqSpinBox* m_spWR = nullptr;
    ZqSpinBox* m_spData = nullptr;
    ZqSpinBox* m_spRD = nullptr;
    QLabel* m_lbCS = nullptr;
    QLabel* m_lbWR = nullptr;
    QLabel* m_lbData = nullptr;
    QCheckBox* m_ckRD = nullptr;
    QRadioButton* m_rbLED = nullptr;
    QRadioButton* m_rbLCD = nullptr;
    QRadioButton* m_rbEEPROM = nullptr;
    QComboBox* m_cbLCD = nullptr;
    QComboBox* m_cbEEPROM = nullptr;
    QComboBox* m_cbMode = nullptr;
    ZqFieldColorPicker* m_cbClrOp = nullptr;
    ZqFieldColorPicker* m_cbClrAddr = nullptr;
    ZqFieldColorPicker* m_cbClrCmd = nullptr;
    ZqFieldColorPicker* m_cbClrData = nullptr;
    ZqFieldColorPicker* m_cbClrStart = nullptr;
    QRadioButton* m_rbHigh = nullptr;
    QRadioButton* m_rbLow = nullptr;
    QRadioButton* m_rbRising = nullptr;
    QRadioButton* m_rbFalling = nullptr;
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
  void on_m_ckRD_clicked();
  void on_m_rbLED_clicked();
  void on_m_rbLCD_clicked();
  void on_m_rbEEPROM_clicked();

 private:
  void BuildForm();
  // The controls from a record (the host's, or one with the defaults).
  void LoadControls(const _PLUGINCFG& cfg);
  // The enabled controls and line names of the chosen application; the
  // family's chip-select level too when the user chose it.
  void ApplyApplication(bool chipSelectToo);

  Form ui_;
  _PLUGINCFG* cfg_;
};
