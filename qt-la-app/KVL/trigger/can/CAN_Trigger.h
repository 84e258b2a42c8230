#pragma once
// The CAN protocol trigger page: the LA channel of the CAN_L or CAN_H
// line, the nominal bit rate, CAN FD (data-phase rate, ISO or non-ISO CRC,
// sample point), eight frame-event triggers and the state machine over
// eight CAN conditions. The record is written on OK only; the image comes
// from the record alone, so a page built without a window gives the same
// bytes the shown page sent.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class ZqSpinBox;
class CAN_ClauseStruct;

class CAN_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 8;

  CAN_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~CAN_Trigger() override;

  int GetCmdLength() override;
  uint8_t* BuildCmd() override;
  bool UpdateData(bool save) override;
  void ResetRecord(LaTrigRecord* record, int mappingPort) override;
  void UpdateBitTiming(LaTrigRecord* record) override;
  bool IsMappingPort() override;
  QStringList MappingPortNames() override;
  int MappingChBegin() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int mappingPort,
                             const void* decoderSettings, int settingsSize) override;

  CAN_ClauseStruct* Model() const { return m_model; }
  ZqSpinBox* CanLBox() const { return m_canLBox; }
  ZqSpinBox* CanHBox() const { return m_canHBox; }
  // False while a bit-rate text names no rate the analyzer can count with
  // (the data-phase rate only while CAN FD is on).
  bool RatesValid() const;
  // Rate list text: FormatFrequency with two decimals, without "Hz".
  static QString RateText(uint32_t rate);

  QGroupBox* groupBox_3;
  QRadioButton* raCAN_Port;
  QRadioButton* raLaPort_3;
  QComboBox* cbChInput;
  QSpinBox* spCH;
  QRadioButton* radioButton;
  QRadioButton* radioButton_2;
  QGroupBox* groupBox;
  QComboBox* cbDataRate;
  QLabel* label;
  QGroupBox* m_cbCANFD;
  QRadioButton* raIsoCRC;
  QRadioButton* raNonIsoCRC;
  QGroupBox* groupBox_4;
  QComboBox* cbFDDataRate;
  QLabel* label_2;
  QLabel* m_txtSamplePoint;
  QSlider* m_sdSamplePoint;
  QGroupBox* gbSimpleTrig;
  QCheckBox* ckStartFrame;
  QCheckBox* ckEndFrame;
  QCheckBox* ckDataFrame;
  QCheckBox* ckRemoteFrame;
  QCheckBox* ckErrorFrame;
  QCheckBox* ckOverloadFrame;
  QCheckBox* ckAckErrorFrame;
  QCheckBox* ckCRCErrorFrame;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_raLaPort_3_clicked();
  void on_raCAN_Port_clicked();
  void on_radioButton_clicked();
  void on_radioButton_2_clicked();
  void on_m_sdSamplePoint_sliderMoved(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ValidateRates();
  QList<QCheckBox*> FrameBoxes() const;

  CAN_ClauseStruct* m_model;
  int m_channelCount;
  ZqSpinBox* m_canLBox = nullptr;
  ZqSpinBox* m_canHBox = nullptr;
  QHBoxLayout* m_lRow = nullptr;
  QHBoxLayout* m_hRow = nullptr;
  QVBoxLayout* m_lColumn = nullptr;
  QVBoxLayout* m_hColumn = nullptr;
};
