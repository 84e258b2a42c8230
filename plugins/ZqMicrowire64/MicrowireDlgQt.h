#pragma once

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QComboBox;
class QRadioButton;
class QPushButton;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The Microwire settings dialog: the four channels, the EEPROM chip set,
// the chip-select level and the DI and DO edges, the report layout, the
// seven command colours and the decode range. OK writes everything in the
// current layout and 1 at +248; Cancel writes only 2 there.
class MicrowireDlgQt : public cZqDialog {
  Q_OBJECT

 public:
  MicrowireDlgQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual void InitDialog();
  virtual void SaveAndAccept();
  virtual void CancelAndReject();
  void SetDefaults();

  struct Form {
    ZqSpinBox* m_spCS = nullptr;
    ZqSpinBox* m_spClk = nullptr;
    ZqSpinBox* m_spDI = nullptr;
    ZqSpinBox* m_spDO = nullptr;
    QComboBox* m_cbChipSet = nullptr;
    QRadioButton* m_rbCSHigh = nullptr;
    QRadioButton* m_rbCSLow = nullptr;
    QRadioButton* m_rbDIRising = nullptr;
    QRadioButton* m_rbDIFalling = nullptr;
    QRadioButton* m_rbDORising = nullptr;
    QRadioButton* m_rbDOFalling = nullptr;
    QComboBox* m_cbRptFrmt = nullptr;
    // EWEN, WRITE, READ, EWDS, ERASE, ERAL, WRAL: the colour word's order.
    ZqFieldColorPicker* colours[7] = {};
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
  void on_m_cbChipSet_currentIndexChanged(int index);

 private:
  void BuildForm();

  Form ui_;
  _PLUGINCFG* cfg_;
};
