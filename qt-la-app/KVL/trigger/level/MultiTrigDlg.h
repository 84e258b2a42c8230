#pragma once
// Multi-level trigger: up to 16 pattern conditions (states P1..P16) in
// rows; a level row starts an alternative ("   IF", "OR IF"), "Next IF"
// and "Then IF" sub-rows continue its sequence, and the sequence can
// advance on an edge of one channel ("Sequence by"). OK encodes the rows
// into the block and keeps them in the record's page settings area, from
// which the dialog rebuilds them next time.
#include <QList>
#include <cstdint>

#include "trigger/level/VirtualMultiTrig_UI.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TrStateWidget;
class ZqPushButton;
struct MultiTrigItem;

class MultiTrigDlg : public VirtualMultiTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kMaxPassCount = 1000000;
  static constexpr int kWidth = 990;

  MultiTrigDlg(LaTrigRecord* record, int channelCount, bool highRate, QWidget* parent);
  ~MultiTrigDlg() override;

  void LoadTrigBlock(const LaTrigBlock* block) override;
  LaTrigBlock* GetTrigBlock(LaTrigBlock* out) override;
  void SetLabelSource(const TrigLabelSource* source) override;
  void SetClockRecord(const StateClockSetting* record, int clockMode) override;

  // Adjusts the sequence bit of a sent block for a clock mode and rate.
  static void ApplySequenceMode(uint8_t* sentBlock, int clockMode, uint64_t sampleRate,
                                const LaTrigRecord* record);

  void AddLevel(int stateIndex);
  void AddSubCondition(int position, bool next, int stateIndex);
  int SubConditionPosition(int ordinal) const;
  void RemoveItem(int position);
  void SelectState(int stateIndex);

  const QList<MultiTrigItem*>& items() const { return m_items; }
  uint16_t usedStates() const { return m_usedStates; }
  int currentState() const { return m_current; }
  int sequenceChannel() const { return m_seqChannel; }
  TrStateWidget* stateWidget(int stateIndex) const;
  const uint8_t* layoutBytes() const { return m_layout; }
  QMenu* sequenceMenu() const { return m_seqMenu; }

 public slots:
  void on_bnAddNewOrIf_clicked();
  void on_bnAddBtnClicked();
  void on_bnDelBtnClicked();
  void onActionAddNewSubIf_clicked(QAction* action);
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void onReloadVar();
  void onActionSeqChannelSelected(QAction* action);
  void on_cbSeqCond_currentIndexChanged(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm();
  void BuildSequenceMenu();
  void ApplyFonts();
  void RefreshControls();
  void DrawDiagram();
  int TakeStateIndex(int stateIndex);
  MultiTrigItem* MakeRow(int kind, int stateIndex, const QString& text);
  int FirstPositionOf(int kind) const;
  QString ChannelName(int channel) const;

  LaTrigBlock m_blockCopy;
  uint8_t m_layout[LaTrigRecord::kPageSettingsSize];
  int m_channelCount;
  bool m_highRateMode;
  int m_current = -1;
  int m_seqChannel = 0;
  uint16_t m_usedStates = 0;
  bool m_menuAttached = false;
  QList<MultiTrigItem*> m_items;

  QMenu* m_seqMenu = nullptr;
  QLabel* m_lbTrigResult = nullptr;
  QWidget* m_wdIfControl = nullptr;
  QVBoxLayout* m_vlIfControl = nullptr;
  QWidget* m_wdStateContent = nullptr;
  QVBoxLayout* m_vlStateContent = nullptr;
  QPushButton* m_bnAddNewOrIf = nullptr;
  QGroupBox* m_gbSequence = nullptr;
  QComboBox* m_cbSeqCond = nullptr;
  QLabel* m_lbChannel = nullptr;
  QPushButton* m_bnSeqChannel = nullptr;
  QLabel* m_lbTrigDelay = nullptr;
  QLineEdit* m_edTrigDelay = nullptr;
  QComboBox* m_cbTrigDelayUnit = nullptr;
  QSpinBox* m_spPassCount = nullptr;
};
