#pragma once

#include "PluginConfig.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class SafeSpiSettings;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The SafeSPI settings dialog: channels, label colours, the frame and
// line choices and the decode range of one SafeSPI decoder. Only OK
// reports acceptance; Cancel, Escape and closing the window report Cancel.
class SafeSPIDlgQt : public cZqDialog {
  Q_OBJECT

 public:
  SafeSPIDlgQt(PluginConfig* cfg, QWidget* parent = nullptr);
  ~SafeSPIDlgQt() override;

  virtual void InitDialog();
  virtual void SaveAndAccept();
  virtual void CancelAndReject();

  struct Form {
    ZqSpinBox* channels[4] = {};          // CS, SCK, MOSI, MISO
    ZqFieldColorPicker* colours[5] = {};  // Address, Control, Data, Status, Information
    QComboBox* cbDataLine = nullptr;
    QComboBox* cbFrameLen = nullptr;
    QComboBox* cbFrameMode = nullptr;
    QComboBox* cbFrameFmt = nullptr;
    QComboBox* cbAddrMode = nullptr;
    QCheckBox* ckCsPol = nullptr;
    QCheckBox* ckCPol = nullptr;
    QCheckBox* ckCrcChk = nullptr;
    QCheckBox* ckHiZDet = nullptr;
    QCheckBox* ckFrTyp = nullptr;
    QCheckBox* ckBothDir = nullptr;
    QCheckBox* ckTiming = nullptr;
    ZqRangeCtrl* cbStart = nullptr;
    ZqRangeCtrl* cbEnd = nullptr;
    QPushButton* m_bnDefault = nullptr;
    QPushButton* m_bnOK = nullptr;
    QPushButton* m_bnCancel = nullptr;
  };
  const Form& form() const { return ui_; }

 public slots:
  void reject() override;

 private slots:
  void on_m_bnDefault_clicked();
  void on_m_bnOK_clicked();
  void on_m_bnCancel_clicked();
  void on_cbFrameLen_currentIndexChanged(int index);
  void on_cbFrameMode_currentIndexChanged(int index);
  void on_cbDataLine_currentIndexChanged(int index);

 private:
  void BuildForm();
  void LoadFromSettings();
  void UpdateEnableState();

  Form ui_;
  PluginConfig* cfg_;
  SafeSpiSettings* settings_;
};
