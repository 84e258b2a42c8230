#pragma once
// Which of the eight I2C bus timing parameters the analyzer checks, and
// the limit of each in ns. Edits the model only; the record follows when
// the page is accepted.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class I2C_ClauseStruct;

class SetI2CTimingViolationDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCount = 8;
  static constexpr int kMinNs = 5;
  static constexpr int kMaxNs = 286700;

  SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent);
  ~SetI2CTimingViolationDlg() override;

  // In the order of the model's limits: tSU;STA, tHD;STA, tSU;DAT,
  // tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH.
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

  I2C_ClauseStruct* m_model;
};
