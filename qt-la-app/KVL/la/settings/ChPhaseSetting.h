#pragma once

#include "la/settings/ChannelDeskewTable.h"

#include <QDialog>

#include <vector>

class ChPhaseHist;
class LaPhaseModelItemDelegate;
class PhaseSetLabelModel;
class PhaseSettingTab;
class QPushButton;
class QTabWidget;
class QTableView;
class WaveformArea;
class ZqHorTabWidget;

// "Channel Deskew Settings": the deskew step of every channel and clock
// input, by pod ("Channel") or by label ("Label"), and the auto deskew
// ("Auto"). It edits a copy; the caller reads GetDeskewTable after OK.
class ChPhaseSetting : public QDialog {
  Q_OBJECT

 public:
  ChPhaseSetting(int slot, int channelCount, bool highRate, WaveformArea* area,
                 const ChannelDeskewTable* table, bool labelView, const qint32* podThresholds,
                 int thresholdCount, QWidget* parent = nullptr);
  ~ChPhaseSetting() override;

  ChannelDeskewTable* GetDeskewTable(ChannelDeskewTable* out) const;
  bool IsLabelView() const;
  int PageCount() const { return int(m_Pages.size()); }
  PhaseSettingTab* Page(int i) const { return m_Pages[size_t(i)]; }
  ZqHorTabWidget* PodTabs() const { return m_pPodTabs; }
  PhaseSetLabelModel* LabelModel() const { return m_pModel; }
  ChPhaseHist* AutoDeskew() const { return m_pHist; }
  const ChannelDeskewTable& WorkingTable() const { return m_Table; }

 signals:
  void sigUpdateDisplayType(int type);

 public slots:
  void on_tbSelectType_tabBarClicked(int index);
  void on_bnResetAll_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnShowHist_clicked();
  void on_ChannelTuningUpdated(qint32* values, int count);

 private:
  void CollectPages();
  void LoadPages();
  void RefreshFromView();
  void SendValuesToHist();

  ZqHorTabWidget* m_pPodTabs;
  std::vector<PhaseSettingTab*> m_Pages;
  PhaseSetLabelModel* m_pModel;
  LaPhaseModelItemDelegate* m_pDelegate;
  ChannelDeskewTable m_Table;
  WaveformArea* m_pArea;
  int m_iChannelCount;
  bool m_fHighRate;
  std::vector<qint32> m_Thresholds;
  int m_iSlot;
  ChPhaseHist* m_pHist = nullptr;

  QTabWidget* tbSelectType;
  QTableView* tbLabelSetting;
  QPushButton* bnShowHist;
  QPushButton* bnResetAll;
  QPushButton* bnOK;
  QPushButton* bnCancel;
};
