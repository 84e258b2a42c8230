#pragma once

#include "la/settings/ChannelDeskewTable.h"

#include <QWidget>

#include <vector>

class PhaseSettingBtn;
class QAction;
class QMenu;

// One pod's page of the deskew dialog: a button per channel (eight to a
// row, channel 0 at the top right), the pod's two clock inputs and "Set
// All", each opening the step menu.
class PhaseSettingTab : public QWidget {
  Q_OBJECT

 public:
  PhaseSettingTab(int buttonCount, int firstChannel, QChar letter, QWidget* parent = nullptr);

  void SetValues(const ChannelDeskewTable& table);
  void CollectValues(ChannelDeskewTable* table) const;
  int ButtonCount() const { return int(m_Buttons.size()); }
  PhaseSettingBtn* Button(int i) const { return m_Buttons[size_t(i)]; }
  PhaseSettingBtn* ClockButton(int k) const { return m_pClock[k]; }
  PhaseSettingBtn* SetAllButton() const { return m_pSetAll; }
  QMenu* StepMenu() const { return m_pMenu; }

 public slots:
  void onBnClicked();
  void onActionSelected(QAction* pAction);

 private:
  int m_iFirstChannel;
  std::vector<PhaseSettingBtn*> m_Buttons;
  PhaseSettingBtn* m_pClock[2];
  PhaseSettingBtn* m_pSetAll;
  QMenu* m_pMenu;
  int m_iSelection = -1;
};
