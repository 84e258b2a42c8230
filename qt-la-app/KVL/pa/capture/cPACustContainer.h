#pragma once

#include "pa/capture/PAChannelSet.h"

#include <QDialog>

class QGridLayout;
class QPushButton;
class QRadioButton;
class cCommonPACust;
class cPACustLA;

// "Custom Channel Settings": where an eMMC or SD bus is connected (the
// storage probe on slot B, or an LA probe on slot A or slot B) and, on the
// page of that choice, which position or channel carries which signal.
// Works on a copy of the caller's channel set; the caller copies
// GetChannelSet() back after an accepted exec(). Edits made on one page
// survive a switch to another page until OK.
class cPACustContainer : public QDialog {
  Q_OBJECT

 public:
  // kind 1: eMMC pages, 4: SD pages. The information mode shows the
  // storage-probe wiring read-only and lets only its threshold change.
  cPACustContainer(const PAChannelSet& set, bool informationMode, int kind, QWidget* parent = nullptr);
  ~cPACustContainer() override;

  const PAChannelSet& GetChannelSet() const { return m_set; }
  QWidget* CurrentPage() const { return m_page; }

 signals:
  void okClick();
  void cancelClick();
  void defaultClick();

 public slots:
  void on_m_Sel_eMMC_clicked();
  void on_m_Sel_LA_A_clicked();
  void on_m_Sel_LA_B_clicked();
  void on_okButton_clicked();
  void on_cancelButton_clicked();
  void on_defaultButton_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();
  void ChoosePage(int choice);
  void RemovePage();
  void InstallPage();
  void SavePage();
  void CopyPageRecord(int source);

  PAChannelSet m_set;
  int m_kind;
  bool m_informationMode;
  qint32 m_openedSource;
  QWidget* m_page = nullptr;
  cCommonPACust* m_probePage = nullptr;
  cPACustLA* m_laPage = nullptr;

  QRadioButton* m_Sel_eMMC = nullptr;
  QRadioButton* m_Sel_LA_A = nullptr;
  QRadioButton* m_Sel_LA_B = nullptr;
  QGridLayout* gridLayout = nullptr;
  QPushButton* defaultButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
};
