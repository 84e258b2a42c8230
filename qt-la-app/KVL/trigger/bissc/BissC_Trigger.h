#pragma once
// The BiSS-C protocol trigger page: MA and SLO channels, type of control
// data, serial data length, frame and CRC error triggers, and the state
// machine over eight control-communication conditions.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ZqSpinBox;
class BissC_ClauseStruct;

class BissC_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 45;

  BissC_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~BissC_Trigger() override;

  int GetCmdLength() override;
  uint8_t* BuildCmd() override;
  bool UpdateData(bool save) override;
  void ResetRecord(LaTrigRecord* record, int option) override;
  void UpdateBitTiming(LaTrigRecord* record) override;
  bool IsMappingPort() override;
  QStringList MappingPortNames() override;
  int MappingChBegin() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                             const void* decoderSettings, int option) override;

  BissC_ClauseStruct* Model() const { return m_model; }
  ZqSpinBox* MaBox() const { return m_maBox; }
  ZqSpinBox* SloBox() const { return m_sloBox; }
  // The serial data length of the edit, or -1 when it is not 0 to 255.
  static int DataLength(const QString& text);

  QSpinBox* spMA;
  QSpinBox* spSLO;
  QComboBox* cbType;
  QLineEdit* leBitLength;
  QCheckBox* ckStartFrame;
  QCheckBox* ckEndFrame;
  QCheckBox* ckCRC6Err;
  QCheckBox* ckCRC4Err;
  QGroupBox* gbSimpleTrig;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_cbType_currentIndexChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CheckDataLength();

  BissC_ClauseStruct* m_model;
  ZqSpinBox* m_maBox;
  ZqSpinBox* m_sloBox;
  int m_channelCount;
};
