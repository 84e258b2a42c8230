#pragma once
// The I2C protocol trigger page: the SCL and SDA channels, the simple
// trigger on bus events, the clock-stretching and timing-violation checks,
// and the state machine over eight I2C address/data conditions. The record
// is written on OK only; the image comes from the record alone, so a page
// built without a window gives the same bytes the shown page sent.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class I2C_ClauseStruct;

class I2C_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 9;

  I2C_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~I2C_Trigger() override;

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

  I2C_ClauseStruct* Model() const { return m_model; }
  // lbSCK, lbSDA and the channel boxes are enabled while the LA port is
  // chosen (shared by the I2C-family pages).
  static void SyncOptionWidgets(QRadioButton* laPort, QWidget* sclLabel, QWidget* sclBox, QWidget* sdaLabel,
                                QWidget* sdaBox);

  QGroupBox* groupBox_3;
  QRadioButton* raI2CPort;
  QRadioButton* raLaPort;
  QLabel* lbSCK;
  QSpinBox* spSCK;
  QLabel* lbSDA;
  QSpinBox* spSDA;
  QPushButton* bnTimingViolation;
  QCheckBox* ckClkStretching;
  QToolButton* bnClkStretching;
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
  void on_bnTimingViolation_clicked();
  void on_ckClkStretching_clicked(bool checked);
  void on_bnClkStretching_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  I2C_ClauseStruct* m_model;
  int m_channelCount;
};
