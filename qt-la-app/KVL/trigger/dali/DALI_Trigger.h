#pragma once
// The DALI protocol trigger page: the LA channel of the DALI line, the data
// rate, the trigger-wide options and the state machine over eight DALI
// frame conditions. The record is written on OK only; the image comes from
// the record alone, so a page built without a window gives the same bytes
// the shown page sent.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class DALI_ClauseStruct;

class DALI_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 31;

  DALI_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~DALI_Trigger() override;

  int GetCmdLength() override;
  uint8_t* BuildCmd() override;
  bool UpdateData(bool save) override;
  void ResetRecord(LaTrigRecord* record, int unused) override;
  void UpdateBitTiming(LaTrigRecord* record) override;
  bool IsMappingPort() override;
  QStringList MappingPortNames() override;
  int MappingChBegin() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                             const void* decoderSettings, int option) override;

  DALI_ClauseStruct* Model() const { return m_model; }
  // The rate text as the record stores it: the leading number, truncated
  // toward zero; 0 when the text is not a number.
  static int32_t RateOfText(const QString& text);

  QGroupBox* groupBox_3;
  QLabel* lbCH;
  QSpinBox* spCCCH;
  QGroupBox* groupBox;
  QLineEdit* leDatRate;
  QLabel* label;
  QGroupBox* gbSimpleTrig;
  QCheckBox* cbTrigStart;
  QCheckBox* cbTrigEnd;
  QCheckBox* cbTrigData;
  QCheckBox* cbDaliLow;
  QCheckBox* cbChkFrame;
  QCheckBox* cbChkIdleF;
  QCheckBox* cbChkIdleB;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QCheckBox*> OptionBoxes() const;

  DALI_ClauseStruct* m_model;
  int m_channelCount;
};
