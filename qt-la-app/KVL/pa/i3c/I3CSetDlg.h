#pragma once

#include "pa/framework/cCommonSetDlg.h"

#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTabWidget;
class cChannelWidget;
class cI3CParam;

// The I3C settings page: SCL and SDA channels or the analyzer's own I3C
// pins, threshold, the errors and the packet the analyzer triggers on, the
// startup bus mode, and the static addresses of the legacy I2C targets.
// OK writes the settings record and the two files of the PA work folder.
class I3CSetDlg : public cCommonSetDlg {
  Q_OBJECT

 public:
  explicit I3CSetDlg(cI3CParam* param, QWidget* parent = nullptr);
  ~I3CSetDlg() override;

  // The caption of the packet button for a trigger block.
  static QString PacketCaption(const quint8* packetTrigger);

  cChannelWidget* channelWidget = nullptr;
  QGridLayout* m_ChannelGridLayout = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;
  QGroupBox* gbTrigOn = nullptr;
  QTabWidget* triggerTabWidget = nullptr;
  QCheckBox* ckTE[6] = {};
  QCheckBox* ckCRCErr = nullptr;
  QCheckBox* ckParityErr = nullptr;
  QCheckBox* ckPreambleErr = nullptr;
  QCheckBox* ckReadDdrNack = nullptr;
  QCheckBox* ckI3Cpacket = nullptr;
  QPushButton* bnI3Cpacket = nullptr;
  QComboBox* cbStartup = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnClearAll = nullptr;
  QList<QCheckBox*> addressBoxes;

  // Folder of the two files; the PA work folder unless a test sets another.
  QString workFolder;
  // Checks the boxes of the addresses the static-address file lists.
  void LoadAddressFile();
  // How a file that cannot be written is reported (a message box unless a
  // test sets another).
  std::function<void(const QString&)> reportError;

 public slots:
  void SettingOK() override;
  void SettingDefault() override;
  void on_ckI3Cpacket_clicked(bool checked);
  void on_bnI3Cpacket_clicked();
  void on_btnSelectAllI2C_clicked();
  void on_btnClearAllI2C_clicked();

 private:
  void BuildForm();
  void BuildAddressList(QGridLayout* container);
  bool WriteFile(const QString& name, const QByteArray& bytes);

  cI3CParam* param_;
};
