#pragma once
// Which of the eight I3C bus timing parameters the analyzer checks, and
// the limit of each in ns. Edits the model only; the record follows when
// the page is accepted.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class I3C_ClauseStruct;

class cSetI3CTimingViolationDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCount = 8;
  static constexpr int kMinNs = 5;
  static constexpr int kMaxNs = 286700;

  cSetI3CTimingViolationDlg(I3C_ClauseStruct* model, QWidget* parent);
  ~cSetI3CTimingViolationDlg() override;

  // In the order of the model's limits: tSU;STA, tHD;STA, tSU;DAT,
  // tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH, with their I3C names.
  QCheckBox* check[kCount];
  QLineEdit* edit[kCount];
  QPushButton* bnDefault;
  QPushButton* bnOK = nullptr;
  QPushButton* bnCancel;

 public slots:
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();

 private:
  void UpdateOk();

  I3C_ClauseStruct* m_model;
};
