#pragma once
// Setup/hold violation trigger: the analyzer triggers when a data channel
// changes within the setup window before an edge of the clock channel or
// the hold window after it. The dialog edits the windows in samples (the
// record keeps them in ps), the clock channel and edge and the data
// channels (a range, or any set through the manual setup), with a preview,
// and builds the 116-byte device command.
#include <QPixmap>

#include "trigger/simple/VirtualSimpleTrig_UI.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;
class ZqSpinBox;

class SetupHold_Trigger : public VirtualSimpleTrig_UI {
  Q_OBJECT
 public:
  SetupHold_Trigger(const LaTrigRecord& record, int channelCount, bool naming, QWidget* parent);

  int GetCmdLength() override;
  QByteArray BuildCmd() override;
  bool SaveRecord(LaTrigRecord* record) override;

  uint64_t PsPerSample() const;
  const QPixmap& preview() const { return m_preview; }
  ZqSpinBox* clockSpin() const { return m_clockSpin; }
  ZqSpinBox* fromSpin() const { return m_fromSpin; }
  ZqSpinBox* toSpin() const { return m_toSpin; }

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_ChannelSelectChanged(int value);
  void on_bnManualSetup_clicked();
  void on_spSetupTime_valueChanged(int value);
  void on_spHoldTime_valueChanged(int value);
  void on_cbClkEdge_currentIndexChanged(int index);
  void on_raQuickSetup_clicked();
  void on_raManualSetup_clicked();

 private:
  void BuildForm();
  void LoadFromRecord();
  void StoreToRecord();
  void UpdateTimeLabels();
  void UpdateChannelText();
  void UpdateEnables();
  QString WindowText(int samples) const;
  uint8_t* area() { return m_record.pageSettings(); }
  bool manual() const;

  int m_channelCount;
  QPixmap m_preview;
  ZqSpinBox* m_clockSpin = nullptr;
  ZqSpinBox* m_fromSpin = nullptr;
  ZqSpinBox* m_toSpin = nullptr;
  QComboBox* m_cbClkEdge = nullptr;
  QLabel* m_lbSignal = nullptr;
  QRadioButton* m_raQuickSetup = nullptr;
  QRadioButton* m_raManualSetup = nullptr;
  QLabel* m_lbQuickTO = nullptr;
  QToolButton* m_bnManualSetup = nullptr;
  QSpinBox* m_spSetupTime = nullptr;
  QSpinBox* m_spHoldTime = nullptr;
  QLabel* m_lbSetupTime = nullptr;
  QLabel* m_lbHoldTime = nullptr;
  QLabel* m_lbPreview = nullptr;
};
