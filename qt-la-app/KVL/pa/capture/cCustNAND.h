#pragma once

#include "pa/capture/PACustChSettings.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZqSpinBox;
class cThresWidget;

// "NAND Flash Channel Settings": the LA channel of each NAND signal, the
// device organisation, the vendor part and the LA threshold. Works on a
// copy of the caller's record (sampleRate filled in); the caller copies
// Settings() back after an accepted exec().
class cCustNAND : public QDialog {
  Q_OBJECT

 public:
  cCustNAND(const PACustChSettings& settings, QWidget* parent = nullptr);

  const PACustChSettings& Settings() const { return m_set; }
  // The read-only view of the NAND probe's fixed slot-B wiring.
  void SetInfoView();

 signals:
  void sig_ThresSlider_valueChanged();

 public slots:
  void UpdateChannelsBySlotSelect();
  void on_ValueChangeIO0();

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  void on_bnOK_clicked();
  void on_bnDefault_clicked();
  void on_bnCancel_clicked();
  void on_m_BN_UserDefined_clicked();
  void on_m_RD_ByteWidth_clicked();
  void on_m_RD_WordWidth_clicked();
  void on_m_RD_QuickSetup_clicked(bool checked);
  void on_m_RD_UserDefined_clicked(bool checked);
  void on_m_BN_Vendors_clicked();
  void on_m_CK_CE2_clicked(bool checked);
  void on_m_CK_CE4_clicked(bool checked);
  void on_m_CK_IGNORERB_clicked(bool checked);
  void on_m_CK_Single_RB_clicked(bool checked);
  void on_m_RD_SlotA_clicked();
  void on_m_RD_SlotB_clicked();

 private:
  enum Control { kCle, kAle, kRe, kWe, kCe, kRb, kDqs, kCe2, kRb2, kCe3, kRb3, kCe4, kRb4 };

  void BuildForm();
  void RetranslateUi();
  void ConnectSignals();
  bool HighRate() const;  // 2.4 GHz or 2 GHz
  int ControlMaximum(bool slotA) const;
  int Io0Maximum(bool slotA) const;
  void ApplySlotLimits(bool slotA);
  int Span() const;
  QString RangeText(bool slotB, int io0) const;
  void SetIo0Enabled(bool enabled);
  void SetPairEnabled(int ceControl, bool enabled);  // kCe2 or kCe3 (with kCe4)
  void UpdateSingleRb(bool otherChecked, bool checked);
  void RefreshVendorTexts();

  PACustChSettings m_set;
  bool m_keepIo0 = false;  // a slot switch from the range-label update leaves I/O0 where it is

  QPushButton* m_bnDefault;
  QPushButton* m_bnOK;
  QPushButton* m_bnCancel;
  QGroupBox* m_GP_Channels;
  QGroupBox* m_GB_DeviceWidth;
  QRadioButton* m_RD_ByteWidth;
  QRadioButton* m_RD_WordWidth;
  QRadioButton* m_RD_QuickSetup;
  QRadioButton* m_RD_UserDefined;
  QPushButton* m_BN_UserDefined;
  QLabel* m_LB_IO0;
  ZqSpinBox* m_SP_IO0;
  QLabel* m_LB_IOCHDISP;
  QLabel* m_controlLabels[PACustChSettings::kControls];
  ZqSpinBox* m_controls[PACustChSettings::kControls];
  QCheckBox* m_CK_CE2;
  QCheckBox* m_CK_CE4;
  QCheckBox* m_CK_REVERSE_RE;
  QCheckBox* m_CK_REVERSE_DQS;
  QCheckBox* m_CK_IGNORERB;
  QCheckBox* m_CK_Single_RB;
  QGroupBox* m_slotGroup;
  QRadioButton* m_RD_SlotA;
  QRadioButton* m_RD_SlotB;
  QGroupBox* m_infoGroup;
  QLabel* m_vendorsLabel;
  QPushButton* m_BN_Vendors;
  QLabel* m_LB_VendorName;
  QLabel* m_LB_Startup;
  QLabel* m_LB_tREA;
  QLabel* m_LB_tDQSQ;
  QGridLayout* m_ThresGridLayout;
  cThresWidget* m_thres;
};
