#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// "Threshold Settings": the probe threshold as a raw 8-bit DAC setting on a
// slider. The value goes in and out coded as 10000 + the DAC setting; a
// value of 10000 or less (no DAC setting yet) opens at 40.
class PaThresDlg_D : public QDialog {
  Q_OBJECT

 public:
  explicit PaThresDlg_D(int codedValue, QWidget* parent = nullptr);

  int Value() const { return m_value; }

 public slots:
  void on_horizontalSlider_valueChanged(int value);
  void on_pbOK_clicked();
  void on_pbCancel_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kCodeBase = 10000;
  static constexpr int kDefaultSetting = 40;

  void BuildForm();
  void RetranslateUi();

  int m_value;
  QLabel* lbThres = nullptr;
  QProgressBar* progressBar = nullptr;
  QSlider* horizontalSlider = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;
};
