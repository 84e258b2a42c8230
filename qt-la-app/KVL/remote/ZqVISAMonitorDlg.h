#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Ui {
class ZqVISAMonitorDlg;
}
class QModelIndex;
class ZqVISAPrivate;

// "ZqVISA Manager": switches the remote-control server between the TCP and
// gRPC transports (the local socket runs while neither does), sends typed
// commands to the server as a client would, and shows every command with
// its return. It works on the process's one server core; without a core
// its controls do nothing.
class ZqVISAMonitorDlg : public QDialog {
  Q_OBJECT
 public:
  explicit ZqVISAMonitorDlg(QWidget* parent = nullptr);
  ~ZqVISAMonitorDlg() override;

  // hostType 4 TCP, 8 gRPC (others leave the choice); the address entry
  // equal to the text, else the first; the port within 5025 to 5050.
  void SetConfig(uint hostType, const QString& address, quint16 port);
  // Appends saved commands to the command list.
  void SetCommandList(const QStringList& texts);

  static constexpr int MaxCommands = 10;

 signals:
  void saveConfig(uint uiHostType, const QString& strIP, quint16 uiPort);
  void saveCommand(const QStringList& strCommandList);

 private slots:
  void on_btnStartStop_clicked();
  void on_btnWrite_clicked();
  void on_btnRead_clicked();
  void on_btnQuery_clicked();
  void on_cbTemplate_currentIndexChanged(int index);
  void on_btnClearResult_clicked();
  void on_btnClearLog_clicked();
  void on_ScrollResultToBottom();
  void on_ScrollHistoryToBottom();
  void on_ResultSelectionChanged(const QModelIndex& current, const QModelIndex& previous);

 private:
  void fillAddresses();
  void fillTemplates();
  void updateStartButton();
  void showStartError(const QString& detail);

  Ui::ZqVISAMonitorDlg* ui_;
  ZqVISAPrivate* core_;
  uint32_t lastJobId_ = 0;
};
