#pragma once

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the I2C decoder. It edits the plug-in's area of the
// host record in place: channels, addressing, report layout, the timing mode
// with its timeout, the glitch filter, item colours and the decode range.
// OK writes everything back and leaves 1 at +248; Cancel writes only 2 there.
class cZqI2CDlgSetQt : public cZqDialog {
  Q_OBJECT

 public:
  explicit cZqI2CDlgSetQt(QWidget* parent, _PLUGINCFG* cfg);

  virtual int LoadFromConfig();

  // The form's widgets, named as the slots expect them.
  struct Form {
    ZqSpinBox* spSCL = nullptr;
    ZqSpinBox* spSDA = nullptr;
    QRadioButton* rb7Bit = nullptr;
    QRadioButton* rb8Bit = nullptr;
    QRadioButton* rb10Bit = nullptr;
    QComboBox* cbReportSize = nullptr;
    QCheckBox* ckShowNack = nullptr;
    QCheckBox* ckUnWrap = nullptr;
    QGroupBox* gbClkStretching = nullptr;
    QLineEdit* leTimeoutChk = nullptr;
    QGroupBox* gbGlitch = nullptr;
    QSpinBox* sbGlitch = nullptr;
    ZqFieldColorPicker* cbColor[8] = {};
    QWidget* lbColor[8] = {};
    ZqRangeCtrl* cbBegin = nullptr;
    ZqRangeCtrl* cbEnd = nullptr;
    QPushButton* m_bnDefault = nullptr;
    QPushButton* m_bnOK = nullptr;
    QPushButton* m_bnCancel = nullptr;
  };
  const Form& form() const { return ui_; }

 private slots:
  void on_m_bnDefault_clicked();
  void on_m_bnOK_clicked();
  void on_m_bnCancel_clicked();
  void on_gbClkStretching_toggled(bool on);

 private:
  void BuildForm();

  Form ui_;
  _PLUGINCFG* cfg_;
};
