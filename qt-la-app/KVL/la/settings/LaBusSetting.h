#pragma once

#include "la/waveform/CHINFO.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QGridLayout;
class QAction;

// "Bus Settings": which channel carries each bit of a bus label. Quick
// Setup derives every channel from the top signal's (consecutive channels,
// wrapping at the page's channel count); User Defined takes each signal's
// channel from its own menu. The record is written only on OK.
class LaBusSetting : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxSignals = 64;
  // Flag-word bits of a bus record.
  static constexpr quint32 kFlagUserDefined = 0x80;
  static constexpr quint32 kFlagReversed = 0x40;

  LaBusSetting(LPCHINFO lpChInfo, int iChannelCount, int iPodCount, bool fPodB, QWidget* parent = nullptr);

  int SignalCount() const { return m_iSignalCount; }
  int ChannelOf(int signal) const { return signal >= 0 && signal < kMaxSignals ? m_iChannels[signal] : -1; }
  bool IsQuick() const { return m_fQuick; }
  bool IsReversed() const { return m_fReversed; }
  QPushButton* ChannelButton(int signal) const { return m_pButtons[signal]; }
  QMenu* ChannelMenu(int signal) const { return m_pMenus[signal]; }

 public slots:
  void on_bnAddSignal_clicked();
  void on_bnDelSignal_clicked();
  void on_raUserDefined_clicked();
  void on_raQuickSetup_clicked();
  void on_ChBtnMenuClicked(QAction* pAction);
  void on_pbOK_clicked();
  void on_pbCancel_clicked();
  void on_raPodAB_clicked();
  void on_raPodCD_clicked();
  void on_bnBusHLSwap_clicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void LoadLabel();
  void ApplyQuickSequence(int topChannel);
  void ApplyQuickSequenceReversed(int topChannel);
  void UpdateButtons();
  void RefreshButtonTexts();
  void RefreshButton(int signal);
  int Wrap(int channel) const;

  LPCHINFO m_pRecord;
  int m_iChannelCount;
  int m_iButtonCount;
  int m_iPodCount;
  bool m_fPodB;
  int m_iSignalCount = 8;
  int m_iChannels[kMaxSignals] = {};
  bool m_fQuick = true;
  bool m_fReversed = false;
  bool m_fShown = false;
  QMenu* m_pMenus[kMaxSignals] = {};
  QPushButton* m_pButtons[kMaxSignals] = {};

  QRadioButton* raQuickSetup = nullptr;
  QRadioButton* raUserDefined = nullptr;
  QPushButton* bnAddSignal = nullptr;
  QPushButton* bnDelSignal = nullptr;
  QLabel* lbLeftCh = nullptr;
  QLabel* lbRightCh = nullptr;
  QToolButton* bnBusHLSwap = nullptr;
  QGridLayout* gridLayout = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;
};
