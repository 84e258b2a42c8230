#pragma once

#include <QDialog>
#include <QString>

#include "dso/link/DsoStackSettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Stack External DSO Settings": the oscilloscope brand, USB or TCP/IP with
// an IPv4 address, a connection test, and on the generic route the brand's
// channel-count and sample-format overrides. Works on a copy of the capture
// controller's settings; only a successful test followed by OK (or OK with
// "Emulation") changes the connection in it.
class cLaSetDsoStackDlg : public QDialog {
  Q_OBJECT

 public:
  explicit cLaSetDsoStackDlg(const DsoStackSettings& settings, QWidget* parent = nullptr);

  // Reads the last tested address from "Stack_IP.zqr" in the working
  // directory into the settings (shown at the next brand change).
  void LoadDsoStackSettings();
  const DsoStackSettings& Settings() const { return settings_; }
  int ModelNumber() const { return modelNumber_; }
  bool RouteSwitched() const { return routeSwitched_; }
  bool OverridesChanged() const { return overridesChanged_; }
  static QString StackIpFilePath();

 private slots:
  void on_okButton_clicked();
  void on_cancelButton_clicked();
  void on_cbDSOBrand_currentIndexChanged(int index);
  void on_rdUSB_clicked();
  void on_rdEthernet_clicked();
  void on_bnDsoConnect_clicked();
  void on_ed1stIP_textEdited(const QString& text);
  void on_ed2ndIP_textEdited(const QString& text);
  void on_ed3rdIP_textEdited(const QString& text);
  void on_ed4thIP_textEdited(const QString& text);
  void on_bnDsoStackRoute_clicked();
  void on_ckSampleFormatManual_toggled(bool checked);

 private:
  void buildForm();
  void applyBrand(int brand, bool fromSettings);
  void updateChannelCountControls(int brand);
  void updateSampleFormatControls(int brand);
  void showProbedChannels(int n);
  bool testConnection();
  bool testGeneric(int brand);
  bool testLegacy(int brand);
  void octetEdited(int field, const QString& text);
  int selectedBrand() const;
  int octet(int field) const;

  DsoStackSettings settings_;
  int modelNumber_ = -1;
  bool routeSwitched_ = false;
  bool overridesChanged_ = false;

  QComboBox* cbDSOBrand_;
  QPushButton* bnDsoStackRoute_;
  QGroupBox* gpConnectionType_;
  QRadioButton* rdUSB_;
  QRadioButton* rdEthernet_;
  QLineEdit* ip_[4];
  QLabel* lbDSOModel_;
  QPushButton* bnDsoConnect_;
  QLabel* lbDSOChannelsCaption_;
  QSpinBox* sbDSOChannels_;
  QCheckBox* ckSampleFormatManual_;
  QComboBox* cbSampleFormat_;
};
