#pragma once

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the SPI NAND decoder: channels, decoding options,
// vendor and device (whose timing defaults fill the two sliders), label
// colours and decode range. OK writes the settings into the host record
// and 1 at +248; Cancel writes only 2 there; opening writes nothing.
class SPI_NANDDlgQt : public cZqDialog {
  Q_OBJECT

 public:
  explicit SPI_NANDDlgQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual int LoadFromConfig();

  struct Form {
    ZqSpinBox* channels[6] = {};  // CS#, SCK, SI/SO0, SO/SO1, WP/SO2, HOLD#/SO3
    QCheckBox* m_ckHold = nullptr;
    QComboBox* m_cbReadMode = nullptr;
    QSlider* m_sl_tSHSL = nullptr;
    QLabel* m_lb_tSHSL_Unit = nullptr;
    QCheckBox* m_ckLatchOnRise = nullptr;
    QLabel* m_lb_tCLQV_Title = nullptr;
    QSlider* m_sl_tCLQV = nullptr;
    QLabel* m_lb_tCLQV_Unit = nullptr;
    QCheckBox* m_ckShowPhyAddr = nullptr;
    QCheckBox* m_ckNoReduceData = nullptr;
    QComboBox* m_cbVendor = nullptr;
    QListWidget* m_lw_IC_LIST = nullptr;
    ZqFieldColorPicker* colours[5] = {};  // Op Code, Address, Data In, Data Out, Dummy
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
  void on_m_sl_tCLQV_valueChanged(int value);
  void on_m_sl_tSHSL_valueChanged(int value);
  void on_m_lw_IC_LIST_currentRowChanged(int row);
  void on_m_cbVendor_currentIndexChanged(int index);
  void on_m_ckLatchOnRise_clicked();

 private:
  void BuildForm();
  void ApplyDefaults();
  void ApplyDevice(int vendor, int row);
  void EnableOutputValid();

  Form ui_;
  _PLUGINCFG* cfg_;
};
