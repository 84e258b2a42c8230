#pragma once

#include "pa/capture/PAChannelMap.h"

#include <QWidget>

class QCheckBox;
class QGridLayout;
class QPushButton;
class ZqSpinBox;
class cThresWidget;

// The LA probe page of the custom channel dialog: one row per bus signal
// (eMMC: 12, SD: 7) with a check box and the LA channel of slot A or slot B
// that carries it, presets for the usual subsets, and the threshold.
class cPACustLA : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 32;

  // kind 1: eMMC signals, 4: SD signals.
  cPACustLA(const PAChannelMap& map, bool slotA, int kind, bool informationMode, QWidget* parent = nullptr);

  const PAChannelMap& GetRecord() const { return m_map; }
  int RowCount() const { return m_rows; }
  int Kind() const { return m_kind; }
  bool IsSlotA() const { return m_slotA; }
  QCheckBox* RowCheckBox(int row) const { return m_checks[row]; }
  ZqSpinBox* RowSpinBox(int row) const { return m_spins[row]; }
  cThresWidget* ThresholdWidget() const { return m_thres; }

 public slots:
  void SettingOK();
  void SettingDefault() {}
  void on_PressSetCMDCLK();
  void on_PressSetCMDCLKDAT0();
  void on_PressSetAll();

 private:
  void SetRow(int row, bool used);
  void CheckFirstRows(int count);

  PAChannelMap m_map;
  bool m_slotA;
  int m_kind;
  bool m_informationMode;
  QCheckBox* m_checks[kMaxRows] = {};
  ZqSpinBox* m_spins[kMaxRows] = {};
  int m_signalIndex[kMaxRows] = {};
  QPushButton* m_presets[3] = {};
  cThresWidget* m_thres = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;
  int m_rows = 0;
};
