#pragma once

#include "pa/capture/PAChannelMap.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ZqSpinBox;
class cThresWidget;

// "I/O Channel Settings": which LA channels of slot A or slot B carry the
// extra I/O lines of a storage-probe page. Works on a copy of the page's
// channel map; the caller copies Map() back after an accepted exec().
class cCustChSettings : public QDialog {
  Q_OBJECT

 public:
  // capA and capB: the LA channels usable on each slot for the current
  // source (0 = the slot is not there, at most 32).
  cCustChSettings(const PAChannelMap& map, int capA, int capB, QWidget* parent = nullptr);

  const PAChannelMap& Map() const { return m_map; }

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_m_Set8Ch_clicked();
  void on_m_Set16Ch_clicked();
  void on_m_SetAll_clicked();
  void on_m_ClearAll_clicked();
  void on_m_Sel_LA_A_clicked();
  void on_m_Sel_LA_B_clicked();

 private:
  void BuildForm();
  void RetranslateUi();
  void BuildRows();
  void RowsToMap();
  void CheckRows(int firstChecked, int count);
  void SwitchSlot(int mode);

  PAChannelMap m_map;
  PAChannelMap m_slotMaps[2];
  int m_capA;
  int m_capB;
  QVector<QCheckBox*> m_checks;
  QVector<ZqSpinBox*> m_spins;
  QWidget* m_rowArea = nullptr;
  QPushButton* m_bnDefault = nullptr;
  QPushButton* m_bnOK = nullptr;
  QPushButton* m_bnCancel = nullptr;
  QGroupBox* m_group = nullptr;
  QPushButton* m_ClearAll = nullptr;
  QPushButton* m_SetAll = nullptr;
  QPushButton* m_Set16Ch = nullptr;
  QPushButton* m_Set8Ch = nullptr;
  QRadioButton* m_Sel_LA_A = nullptr;
  QRadioButton* m_Sel_LA_B = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;
  cThresWidget* m_thres = nullptr;
};
