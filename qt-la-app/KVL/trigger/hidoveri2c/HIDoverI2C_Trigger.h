#pragma once
// The HID over I2C protocol trigger page: the SCL and SDA channels, the
// simple trigger and the state machine over eight conditions, each an
// address and a HID descriptor pattern. Its image is the I2C family's.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class HIDoverI2C_ClauseStruct;

class HIDoverI2C_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 29;

  HIDoverI2C_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~HIDoverI2C_Trigger() override;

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

  HIDoverI2C_ClauseStruct* Model() const { return m_model; }

  QGroupBox* groupBox_3;
  QRadioButton* raI2CPort;
  QRadioButton* raLaPort;
  QLabel* lbSCK;
  QSpinBox* spSCK;
  QLabel* lbSDA;
  QSpinBox* spSDA;
  QGroupBox* gbSimpleTrig;
  QCheckBox* ckStart;
  QCheckBox* ckRStart;
  QCheckBox* ckStop;
  QCheckBox* ckACK;
  QCheckBox* ckNACK;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_raLaPort_clicked();
  void on_raI2CPort_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HIDoverI2C_ClauseStruct* m_model;
  int m_channelCount;
};
