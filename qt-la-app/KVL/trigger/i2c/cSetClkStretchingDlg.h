#pragma once
// The clock-stretching checks of an I2C-family trigger: clock stretching
// itself, a stretch longer than a time-out, and a stretching violation.
// One dialog for three models, chosen by kind: 0 the I2C model, 1 the
// SMBus model, 2 the PMBus model; kind 3 edits nothing.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cClauseTrig_Virtual;

class cSetClkStretchingDlg : public QDialog {
  Q_OBJECT
 public:
  enum Kind { KindI2C = 0, KindSMBus = 1, KindPMBus = 2, KindNone = 3 };
  static constexpr int kTimeoutMaxNs = 67108860;

  cSetClkStretchingDlg(cClauseTrig_Virtual* model, int kind, QWidget* parent);
  ~cSetClkStretchingDlg() override;

  QGroupBox* groupBox;
  QCheckBox* ckTrigClkStretching;
  QCheckBox* ckTrigTimeout;
  QLineEdit* leTimeout;
  QLabel* lbUnit;
  QCheckBox* ckViolation;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void on_bnDefault_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_ckTrigTimeout_clicked(bool checked);

 private:
  struct Settings {
    bool stretch = false;
    bool timeout = false;
    bool violation = false;
    int timeoutNs = 0;
  };
  // The model's four settings for the kind; false for kind 3 or a model
  // of another class.
  bool ReadModel(Settings* out) const;
  void WriteModel(const Settings& in);
  void Load();
  void UpdateOk();

  cClauseTrig_Virtual* m_model;
  int m_kind;
};
