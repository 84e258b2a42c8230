#pragma once
// The I3C protocol trigger page: SCL and SDA channels, simple, SDR and
// HDR-DDR error triggers, the timing-violation limits and the state
// machine over eight I3C conditions. Its image is the I2C family's layout.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class I3C_ClauseStruct;

class I3C_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 32;

  I3C_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~I3C_Trigger() override;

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
  void SetNoticeVisible(bool visible);

  I3C_ClauseStruct* Model() const { return m_model; }

  QGroupBox* groupBox_3;
  QRadioButton* raI2CPort;
  QRadioButton* raLaPort;
  QLabel* lbSCK;
  QSpinBox* spSCK;
  QLabel* lbSDA;
  QSpinBox* spSDA;
  QPushButton* bnTimingViolation;
  QGroupBox* gbSimpleTrig;
  QCheckBox* ckStart;
  QCheckBox* ckRStart;
  QCheckBox* ckStop;
  QGroupBox* gbErrTrig;
  QCheckBox* ckTE[6];
  QCheckBox* ckCRCErr;
  QCheckBox* ckParityErr;
  QCheckBox* ckPreambleErr;
  QCheckBox* ckReadDdrNackErr;
  QGroupBox* gbClauseTrig;
  QCheckBox* ckACK;
  QCheckBox* ckNACK;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;
  QLabel* notice;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_raI2CPort_clicked();
  void on_raLaPort_clicked();
  void on_bnTimingViolation_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  I3C_ClauseStruct* m_model;
  int m_channelCount;
};
