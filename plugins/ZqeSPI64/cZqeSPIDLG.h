#pragma once

#include <array>

#include "DecoderPluginApi.h"
#include "cZqDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class ZqFieldColorPicker;
class ZqRangeCtrl;
class ZqSpinBox;

// The settings dialog of the eSPI decoder. It edits the eSPI words of the
// host record in place: signal channels, pin and display options, colours,
// the display filter (opening the address filter dialog for its address
// entries), the timing values and the optional field decoders. OK rebuilds
// every word from the controls and leaves 1 as the dialog result; Cancel
// writes only 2 there.
class cZqeSPIDLG : public cZqDialog {
  Q_OBJECT

 public:
  explicit cZqeSPIDLG(_PLUGINCFG* cfg);
  ~cZqeSPIDLG() override;

  static constexpr int kChannelCount = 8;
  static constexpr int kFilterEntries = 8;  // three display entries, five address filters

  // The defaults the DefaultSettings export writes.
  void WriteDefaultSettings();

 public slots:
  void OnBnClickedBnDefault();
  void OnBnClickedOk();
  void OnBnClickedCancel();
  void OnBnClickedCkAlert();
  void OnBnClickedCkReset();
  void OnCbnSelchangeCbFiltertype(int index);
  void OnBnClickedCkAutotime();
  void on_slTSHSL_valueChanged(int value);
  void on_slTCLQV_valueChanged(int value);

 private:
  void BuildForm();
  void InitDialog();
  void UpdateEnables();
  void UpdateTimingLabels();
  void OpenAddressFilter(int number);
  void EnableSelections(int filterIndex);

  _PLUGINCFG* cfg_;
  std::array<ZqSpinBox*, kChannelCount> ChannelSpinBoxes{};
  std::array<ZqFieldColorPicker*, 8> ColourPickers{};
  std::array<QComboBox*, 4> commandSelections_{};
  QCheckBox* ckAlert_ = nullptr;
  QCheckBox* ckReset_ = nullptr;
  ZqRangeCtrl* cbFrom_ = nullptr;
  ZqRangeCtrl* cbTo_ = nullptr;
  QCheckBox* ckEnableGFilter_ = nullptr;
  QComboBox* cbRespLatch_ = nullptr;
  QComboBox* cbCSMode_ = nullptr;
  QComboBox* cbIOMode_ = nullptr;
  QComboBox* cbAlertMode_ = nullptr;
  QLabel* lbAlertMode_ = nullptr;
  QCheckBox* ckAutoTiming_ = nullptr;
  QFrame* gbTimingSetting_ = nullptr;
  QSlider* slTSHSL_ = nullptr;
  QSlider* slTCLQV_ = nullptr;
  QLabel* lbTSHSL_ = nullptr;
  QLabel* lbTCLQV_ = nullptr;
  QCheckBox* ckShowErrMsg_ = nullptr;
  QCheckBox* ckShowRAWByteOnly_ = nullptr;
  QCheckBox* ckShowConfigDetail_ = nullptr;
  QCheckBox* ckShowStatusBitDef_ = nullptr;
  QCheckBox* ckShowVWireDetail_ = nullptr;
  QCheckBox* ckShowECKBC_ = nullptr;
  QCheckBox* ckShowOOB_ = nullptr;
  QCheckBox* ckShowRPMC_ = nullptr;
  QCheckBox* ckReduceReport_ = nullptr;
  QComboBox* cbFilterType_ = nullptr;
  QPushButton* bnDefault_ = nullptr;
  QPushButton* bnOK_ = nullptr;
  QPushButton* bnCancel_ = nullptr;
};
