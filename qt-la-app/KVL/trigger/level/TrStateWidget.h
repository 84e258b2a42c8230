#pragma once
// The channel condition of one state (P1..P16) of the multi-level trigger:
// channel by channel on per-pod button grids, or label by label in a table.
// The condition lives in the state's four masks of the dialog's block copy;
// the widget reads them at construction and writes them on the dialog's OK.
#include <QModelIndex>
#include <QWidget>
#include <array>
#include <cstdint>

#include "trigger/record/LaTrigBlock.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QHBoxLayout;
class LaChannelTrigger;
class LaLabelModel;
class LaLabelModelItemDelegate;
class TrigLabelSource;
class ZqHorTabWidget;

class TrStateWidget : public QWidget {
  Q_OBJECT
 public:
  TrStateWidget(int state, LaTrigBlock* block, uint8_t* pageSettings, int channelCount, bool highRate,
                QWidget* parent);
  ~TrStateWidget() override;

  void SetLabelSource(const TrigLabelSource* source);
  // Writes this state's four masks into the block and its page byte.
  void WriteConditions(LaTrigBlock* block);

  int state() const { return m_state; }
  ZqHorTabWidget* podTabs() const { return m_podTabs; }
  LaChannelTrigger* podWidget(int pod) const { return (pod >= 0 && pod < 4) ? m_pods[size_t(pod)] : nullptr; }
  LaLabelModel* labelModel() const { return m_labelModel; }
  QTabWidget* pages() const { return m_tabChannelSel; }

 public slots:
  void on_bnDefault_clicked();
  void on_tabChannelSel_currentChanged(int index);
  void on_tbLabelSetting_clicked(const QModelIndex& index);
  void on_SelEdgeTrig();

 private:
  void BuildForm();
  void WritePods(LaTrigBlock* block) const;

  ZqHorTabWidget* m_podTabs = nullptr;
  std::array<LaChannelTrigger*, 4> m_pods{};
  LaLabelModel* m_labelModel = nullptr;
  LaLabelModelItemDelegate* m_labelDelegate = nullptr;
  const TrigLabelSource* m_labelSource = nullptr;
  uint8_t* m_pageSettings;
  LaTrigBlock* m_block;
  int m_state;
  int m_channelCount;
  bool m_highRate;

  QLabel* m_lbStateNum = nullptr;
  QTabWidget* m_tabChannelSel = nullptr;
  QHBoxLayout* m_hlChTab = nullptr;
  QTableView* m_tbLabelSetting = nullptr;
};
