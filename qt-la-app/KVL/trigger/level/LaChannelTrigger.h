#pragma once
// Grid of per-channel trigger buttons for one pod (at most 32 channels) and
// one trigger level; converts between the buttons and the four level masks
// of a LaTrigBlock.
#include <QWidget>
#include <vector>

#include "trigger/record/LaTrigBlock.h"

class QAction;
class QMenu;
class LaTrigButton;

class LaChannelTrigger : public QWidget {
  Q_OBJECT
 public:
  LaChannelTrigger(int count, int firstChannel, bool highRate, QWidget* parent);
  ~LaChannelTrigger() override;

  void SetFromTrigMasks(int level, const LaTrigBlock* block, bool highRate);
  void GetTrigMasks(int level, LaTrigBlock* block, bool highRate) const;
  void SetAllAny();
  void ClearEdges();

  int count() const { return int(m_buttons.size()); }
  int firstChannel() const { return m_firstChannel; }
  LaTrigButton* button(int i) const;
  QMenu* stateMenu() const { return m_menu; }
  int buttonState(int i) const;
  void setButtonState(int i, int state);

 signals:
  void sig_SelEdgeTrig();

 public slots:
  void on_TrigBtnClicked();
  void on_TrigSelected(QAction* action);
  void on_tbSelectType_currentChanged(int);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildStateMenu();
  void LayoutButtons();
  int MaskBit(int i, bool highRate) const;

  std::vector<LaTrigButton*> m_buttons;
  QMenu* m_menu = nullptr;
  int m_current = -1;
  int m_firstChannel;
  int m_hGap = 5;
  int m_vGap = 10;
};
