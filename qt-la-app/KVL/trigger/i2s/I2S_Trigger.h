#pragma once
// The I2S trigger page: the SCK, WS and SD channels, the word length, the
// trigger method (data match, edges, glitch, mute, clip or bus timing
// violations), the audio channel watched, the unit of the levels or
// patterns, and the timing limits of the timing-violation method. A simple
// page: no state machine; it encodes its controls into a private copy of
// the record on OK and builds the 78-byte image from that copy.
#include "trigger/i2s/I2sTriggerRecord.h"
#include "trigger/simple/VirtualSimpleTrig_UI.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZqSpinBox;

class I2S_Trigger : public VirtualSimpleTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 10;

  I2S_Trigger(LaTrigRecord* record, int unused, int channelCount, QWidget* parent);
  ~I2S_Trigger() override;

  int GetCmdLength() override;
  QByteArray BuildCmd() override;
  bool SaveRecord(LaTrigRecord* record) override;
  void SaveToRecord(LaTrigRecord* record);
  void UpdateBitTiming(LaTrigRecord* record) override;
  void EncodeControls() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                             const void* decoderSettings, int settingsSize);

  void RefreshControls();
  I2sTriggerSettings Settings() const;
  void ShowSettings(const I2sTriggerSettings& settings);
  // False while a timing edit that is in use holds no time the record can
  // keep (0 to 255 ns).
  bool TimingValid() const;
  ZqSpinBox* SckBox() const { return m_sck; }
  ZqSpinBox* WsBox() const { return m_ws; }
  ZqSpinBox* SdBox() const { return m_sd; }

  QGroupBox* groupBox;
  QSpinBox* spSCK;
  QSpinBox* spWS;
  QSpinBox* spSD;
  QComboBox* cbDataBit;
  QLabel* lbFSVoltage;
  QLineEdit* edFSVoltage;
  QLabel* lbFSVoltUnit;
  QComboBox* cbMethod;
  QGroupBox* gbDataTrigger;
  QRadioButton* raChBoth;
  QRadioButton* raChLeft;
  QRadioButton* raChRight;
  QRadioButton* raPUValue;
  QRadioButton* raPUVoltage;
  QRadioButton* raPUdB;
  QLabel* lbValueTitle;
  QComboBox* cbCompare;
  QLabel* lbPtnEqual;
  QLabel* lbPatternA;
  QLineEdit* edPatternA;
  QLabel* lbPtnAUnit;
  QLabel* lbPatternB;
  QLineEdit* edPatternB;
  QLabel* lbPtnBUnit;
  QLabel* lbDuration;
  QLineEdit* edDuration;
  QGroupBox* gbTimeViolation;
  QRadioButton* raMaster;
  QRadioButton* raSlave;
  QRadioButton* raCustom;
  QLineEdit* edPeriodMin;
  QLineEdit* edPeriodMax;
  QLineEdit* edDutyMin;
  QLineEdit* edDutyMax;
  QLineEdit* edSetupTime;
  QLineEdit* edHoldTime;
  QLabel* lbPassCount;
  QSpinBox* spPassCount;
  QPushButton* pbDefault;
  QPushButton* pbOK;
  QPushButton* pbCancel;

 public slots:
  void on_cbMethod_currentIndexChanged(int index);
  void on_raPUValue_clicked();
  void on_raPUVoltage_clicked();
  void on_raPUdB_clicked();
  void on_cbCompare_currentIndexChanged(int index);
  void onResizeTimer();
  void on_pbOK_clicked();
  void on_pbCancel_clicked();
  void on_pbDefault_clicked();
  void on_raMaster_clicked();
  void on_raSlave_clicked();
  void on_raCustom_clicked();

 private:
  void BuildForm(int channelCount);
  void SetTimingTexts(const QList<int>& ns);
  // The six timing edits in I2sTriggerSettings::timing order.
  QList<QLineEdit*> TimingEdits() const;
  void ValidateTiming();

  LaTrigRecord* m_callerRecord;
  ZqSpinBox* m_sck = nullptr;
  ZqSpinBox* m_ws = nullptr;
  ZqSpinBox* m_sd = nullptr;
};
