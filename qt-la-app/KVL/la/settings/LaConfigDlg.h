#pragma once
// "Memory Usage": how a capture is stored (device memory, PC memory, live
// mode, logger), how much memory and how many channels it uses, transitional
// storage, trigger position, stop condition, logger directory and probe
// slot. Works on a copy of the setting and hands it back through GetSetting.
#include <QDialog>

#include "la/settings/LaMemorySetting.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

class LaConfigDlg : public QDialog {
  Q_OBJECT
 public:
  LaConfigDlg(const LaMemorySetting& setting, QWidget* parent);

  LaMemorySetting GetSetting() const { return m_setting; }

  int GetStoreMode() const;
  int GetChannelCount() const;
  int64_t GetMemorySizeMB() const;
  int64_t GetRecordableTime() const;
  static QString FormatTrimmedDecimal(double x);

 public slots:
  void on_okButton_clicked();
  void on_cancelButton_clicked();
  void on_MemorySliderChange(int value);
  void on_ChannelSliderChange(int value);
  void on_ckTrModeClicked();
  void on_raUseSlotA_clicked();
  void on_raUseSlotB_clicked();
  void on_raUsePxSlot_clicked();
  void on_raUseLaSlot_clicked();
  void on_raStopCondChanged();
  void on_cbTrigPosChanged(int);
  void on_spStopTimeChanged(int);
  void on_raStoreModeChanged();
  void on_bnBrowseLoggerDir_clicked();
  void on_bnSSDUtility_clicked();
  void on_bnStreamRAMInfoClicked();
  void on_bnStreamHDDInfoClicked();
  void on_cbMapping_currentIndexChanged(int);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildForm();
  bool TransitionalListActive() const;
  const QList<int32_t>& ActiveList() const;
  int32_t& ActiveRemembered();
  void UpdateStoreModePanels();
  void UpdateMemoryBar();
  void UpdateChannelSlider();
  void UpdateChannelInfo();
  void UpdateRecordTime();
  void UpdateStopCondition();
  void ShowInfoTip(QToolButton* button);

  LaMemorySetting m_setting;
  bool m_rememberedTransitional = false;

  QFrame* frMemory = nullptr;
  QRadioButton* raDeviceRAM = nullptr;
  QRadioButton* raPCRAM = nullptr;
  QRadioButton* raLiveMode = nullptr;
  QRadioButton* raDORAZ = nullptr;
  QRadioButton* raPCSSD = nullptr;
  QToolButton* bnStreamRAMInfo = nullptr;
  QToolButton* bnStreamHDDInfo = nullptr;
  QToolButton* bnSSDUtility = nullptr;
  QWidget* wdRAM = nullptr;
  QCheckBox* ckTrMode = nullptr;
  QProgressBar* pbMemory = nullptr;
  QSlider* slMemory = nullptr;
  QLabel* lbRecordTimeLabel = nullptr;
  QLabel* lbRecordTime = nullptr;
  QLabel* lbTrigPos = nullptr;
  QComboBox* cbTrigPos = nullptr;
  QWidget* wdHDD = nullptr;
  QLabel* lbLoggerDir = nullptr;
  QToolButton* bnBrowseLoggerDir = nullptr;
  QGroupBox* gbHDDInfo = nullptr;
  QWidget* wdDiskInfoContent = nullptr;
  QVBoxLayout* vboxDiskInfo = nullptr;
  QLabel* lbLogTrigWarning = nullptr;
  QWidget* wdSSD = nullptr;
  QLabel* lbMemoryPerCh = nullptr;
  QProgressBar* pbChannel = nullptr;
  QSlider* slChannel = nullptr;
  QWidget* wdSlotBSel = nullptr;
  QRadioButton* raUseSlotA = nullptr;
  QRadioButton* raUseSlotB = nullptr;
  QWidget* wdPxLaSlotSel = nullptr;
  QRadioButton* raUsePxSlot = nullptr;
  QRadioButton* raUseLaSlot = nullptr;
  QLabel* lbExtPort = nullptr;
  QComboBox* cbMapping = nullptr;
  QLabel* lbStopCondIcon = nullptr;
  QLabel* lbStopCond = nullptr;
  QFrame* line_StopCond = nullptr;
  QFrame* line_StopCond_2 = nullptr;
  QFrame* horizontalFrame = nullptr;
  QRadioButton* raStopWhenFull = nullptr;
  QRadioButton* raStopWithTime = nullptr;
  QSpinBox* spStopCaptureTime = nullptr;
  QLabel* lbStopTimeText = nullptr;
  QLabel* lbStopTimeWarning = nullptr;
  QLabel* lbStreamSpeedWarning = nullptr;
};
