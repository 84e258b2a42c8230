#pragma once
// The DP AUX protocol trigger page: the AUX line's channel, its data rate,
// the DPCD address-list version, the simple trigger and the state machine
// over eight AUX conditions.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZqSpinBox;
class DP_AUX_ClauseStruct;

class DP_AUX_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 34;

  DP_AUX_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~DP_AUX_Trigger() override;

  int GetCmdLength() override;
  uint8_t* BuildCmd() override;
  bool UpdateData(bool save) override;
  void ResetRecord(LaTrigRecord* record, int port) override;
  void UpdateBitTiming(LaTrigRecord* record) override;
  bool IsMappingPort() override;
  QStringList MappingPortNames() override;
  int MappingChBegin() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                             const void* decoderSettings, int option) override;

  DP_AUX_ClauseStruct* Model() const { return m_model; }
  ZqSpinBox* ChannelBox() const { return m_channelBox; }

  QGroupBox* groupBox_3;
  QRadioButton* raLaPort;
  QRadioButton* raAuxPort;
  QLabel* lbCH;
  QSpinBox* spAuxCh;
  QLineEdit* leDatRate;
  QComboBox* cbDpVer;
  QGroupBox* gbSimpleTrig;
  QCheckBox* cbTrigMaStart;
  QCheckBox* cbTrigMaEnd;
  QCheckBox* cbTrigSlStart;
  QCheckBox* cbTrigSlEnd;
  QCheckBox* cbChkTimeout;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_raAuxPort_clicked();
  void on_raLaPort_clicked();
  void on_cbDpVer_currentIndexChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint8_t SimpleBits(uint8_t keep) const;
  void CheckDataRate();

  DP_AUX_ClauseStruct* m_model;
  int m_channelCount;
  ZqSpinBox* m_channelBox;
};
