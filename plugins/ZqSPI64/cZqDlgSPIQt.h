#pragma once

#include <QByteArray>

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class CSpiVFunction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class SpiModePage;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;
class cZqDlgSPI2WireQt;
class cZqDlgSPI3WireQt;
class cZqDlgSPI3WireSSQt;
class cZqDlgSPI4WireQt;

// The settings dialog of the SPI decoder. The upper area holds what all SPI
// types share (type, clock, bit order, word size, data delay, report,
// colours, range); the group box below shows the mode page of the chosen
// type. OK writes the record and leaves 1 as the dialog result, Cancel only
// writes 2 there.
class cZqDlgSPIQt : public cZqDialog {
  Q_OBJECT

 public:
  cZqDlgSPIQt(QWidget* parent, _PLUGINCFG* cfg);
  ~cZqDlgSPIQt() override;

  virtual int InitDialog();
  SpiModePage* Page(int type) const { return pages_[type & 3]; }

 private slots:
  void on_m_bnDefault_clicked();
  void on_m_bnOK_clicked();
  void on_m_bnCancel_clicked();
  void on_m_CB_SPITYPE_currentIndexChanged(int index);
  void on_m_CK_EXTSCK_clicked(bool checked);

 private:
  void BuildForm();
  void SwitchPage();
  void UpdateExternalClock();

  _PLUGINCFG* cfg_;
  cZqDlgSPI2WireQt* page2Wire_ = nullptr;
  cZqDlgSPI3WireQt* page3Wire_ = nullptr;
  cZqDlgSPI3WireSSQt* page3WireSS_ = nullptr;
  cZqDlgSPI4WireQt* page4Wire_ = nullptr;
  SpiModePage* pages_[4] = {};
  CSpiVFunction* interfaces_[4] = {};
  QByteArray typeNames_[4];
  int currentType_ = 0;
  bool initialising_ = false;

  QComboBox* m_CB_SPITYPE = nullptr;
  ZqSpinBox* m_SP_SCK = nullptr;
  QLabel* m_ST_SCK = nullptr;
  QCheckBox* m_CK_EXTSCK = nullptr;
  QComboBox* m_CB_BITORDER = nullptr;
  ZqSpinBox* m_SP_WORDSIZE = nullptr;
  QComboBox* m_CB_DELAYCLK = nullptr;
  QCheckBox* m_CK_SHOWDILE = nullptr;
  QComboBox* m_CB_SHOW_COLUMN = nullptr;
  QCheckBox* m_CK_REDUCE_RPT = nullptr;
  ZqFieldColorPicker* m_CBCOLOR1 = nullptr;
  ZqFieldColorPicker* m_CBCOLOR2 = nullptr;
  ZqRangeCtrl* m_Begin = nullptr;
  ZqRangeCtrl* m_End = nullptr;
  QGroupBox* m_SettingBox = nullptr;
  QGridLayout* gridLayout = nullptr;
};
