#pragma once
// Single-level trigger page: the condition of every channel for one level,
// set channel by channel on per-pod button grids or label by label in a
// table, plus a pass count.
#include <array>

#include "trigger/level/VirtualMultiTrig_UI.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class LaChannelTrigger;
class LaLabelModel;
class LaLabelModelItemDelegate;
class ZqHorTabWidget;

class LaTrigSingle : public VirtualMultiTrig_UI {
  Q_OBJECT
 public:
  static constexpr int kMaxPassCount = 0xFFFFF;

  LaTrigSingle(LaTrigRecord* record, int channelCount, bool highRate, QWidget* parent);
  ~LaTrigSingle() override;

  void LoadTrigBlock(const LaTrigBlock* block) override;
  LaTrigBlock* GetTrigBlock(LaTrigBlock* out) override;
  void SetLabelSource(const TrigLabelSource* source) override;
  void LoadPageSettings(TrigPageSettings* settings) override;

  LaChannelTrigger* podWidget(int pod) const { return m_pods[size_t(pod)]; }
  ZqHorTabWidget* podTabs() const { return m_podTabs; }
  LaLabelModel* labelModel() const { return m_labelModel; }

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();
  void on_tbSelectType_currentChanged(int index);
  void on_tbLabelSetting_clicked(const QModelIndex& index);
  void on_SelEdgeTrig();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void FitSinglePod();

  std::array<LaChannelTrigger*, 4> m_pods{};
  ZqHorTabWidget* m_podTabs = nullptr;
  LaLabelModel* m_labelModel = nullptr;
  LaLabelModelItemDelegate* m_labelDelegate = nullptr;
  bool m_highRateAtConstruction;
  bool m_loading = false;

  QTabWidget* m_tbSelectType = nullptr;
  QWidget* m_tbChannel = nullptr;
  QVBoxLayout* m_hlChannel = nullptr;
  QTableView* m_tbLabelSetting = nullptr;
  QLabel* m_lbTrigDelay = nullptr;
  QLineEdit* m_edTrigDelay = nullptr;
  QComboBox* m_cbTrigDelayUnit = nullptr;
  QLabel* m_lbPassCount = nullptr;
  QSpinBox* m_spPassCount = nullptr;
};
