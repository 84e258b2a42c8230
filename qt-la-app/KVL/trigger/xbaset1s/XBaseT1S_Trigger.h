#pragma once
// The 10BASE-T1S protocol trigger page: the bus channel, the preamble-count
// limits and reference positions, the simple events with the delimiters
// and errors, and the state machine over eight frame conditions.
#include "trigger/protocol/VirtualClauseTrig_UI.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZqSpinBox;
class XBaseT1S_ClauseStruct;

class XBaseT1S_Trigger : public VirtualClauseTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kKind = 48;
  static constexpr int kDefaultFirstNs = 20;
  static constexpr int kDefaultSecondNs = 60;

  XBaseT1S_Trigger(LaTrigRecord* record, void* unused, int channelCount, QWidget* parent);
  ~XBaseT1S_Trigger() override;

  int GetCmdLength() override;
  uint8_t* BuildCmd() override;
  bool UpdateData(bool save) override;
  void ResetRecord(LaTrigRecord* record, int port) override;
  void InitRecordChannels(LaTrigRecord* record, const int* channels, int count) override;
  void UpdateBitTiming(LaTrigRecord* record) override;
  bool IsMappingPort() override;
  QStringList MappingPortNames() override;
  int MappingChBegin() override;
  void InitRecordFromDecoder(LaTrigRecord* record, const uint16_t* channels, int bitRate, int port,
                             const void* decoderSettings, int option) override;

  XBaseT1S_ClauseStruct* Model() const { return m_model; }
  ZqSpinBox* ChannelBox() const { return m_channelBox; }

  QGroupBox* gbChannel;
  QRadioButton* raAuxPort;
  QFrame* line;
  QRadioButton* raLAPort;
  QLabel* lbData;
  QSpinBox* spData;
  QSpinBox* spPreambleUpper;
  QSpinBox* spPreambleLower;
  QSpinBox* sp1stPos;
  QSpinBox* sp2ndPos;
  QGroupBox* gbSimpleTrig;
  QCheckBox* ckStart;
  QCheckBox* ckEnd;
  QCheckBox* ckCommit;
  QCheckBox* ckSSD;
  QCheckBox* ckBeacon;
  QCheckBox* ckESDHB;
  QCheckBox* ckESDBRS;
  QCheckBox* ckESDJAB;
  QCheckBox* ckESDOK;
  QCheckBox* ckESDERR;
  QCheckBox* ckSILENCE;
  QCheckBox* ckPreambleError;
  QCheckBox* ckSymbolError;
  QCheckBox* ckFrameError;
  QCheckBox* ckCRCError;
  QGroupBox* gbClauseTrig;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_raAuxPort_clicked(bool checked);
  void on_raLAPort_clicked(bool checked);
  void on_spPreambleUpper_valueChanged(int v);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCheckBox* FlagBox(int flag) const;
  void SyncPortWidgets();

  XBaseT1S_ClauseStruct* m_model;
  int m_channelCount;
  ZqSpinBox* m_channelBox;
};
