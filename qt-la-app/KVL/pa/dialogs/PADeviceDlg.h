#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>

#include "device/DeviceModelInfo.h"

class QMdiSubWindow;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class VirtualSubWindow;

// The "Device List" dialog: lists the attached analyzers and the demo
// models the device library offers, shows whether each is in use, and
// connects the page to the selected one, or disconnects the page when the
// selected device is in use. An LA page uses it to connect only; a PA page
// goes on to the protocol picker after a successful connection. The list
// refreshes itself every 3 seconds so that devices plugged in or taken by
// another program show up without the user asking.
class PADeviceDlg : public QDialog {
  Q_OBJECT
 public:
  PADeviceDlg(bool chooseProtocol, QMdiSubWindow* subWindow);
  ~PADeviceDlg() override;

  // The listed devices in table-row order; in-use word in `spare`.
  const QList<DeviceModelInfo>& Devices() const { return devices; }

 public slots:
  void on_reflashButton_clicked();
  void on_connectButton_clicked();
  void on_cancelButton_clicked();
  void on_deviceTable_itemDoubleClicked(QTableWidgetItem* item);
  void on_deviceTable_doubleClicked(const QModelIndex& index);
  void on_SelectRow();

 private:
  void BuildForm();
  void ConnectForPage();
  void ConnectAndChooseProtocol();
  // Disconnects the page when the current row's device is in use and the
  // page holds a slot; true when it did.
  bool DisconnectWhenInUse(DeviceModelInfo* info, bool flag);
  // Connects the page's slot to the device; false leaves the page as it was.
  bool ConnectPageSlot(DeviceModelInfo* info);

  QList<DeviceModelInfo> devices;
  bool chooseProtocol;
  int preselectRow = -1;
  VirtualSubWindow* page = nullptr;
  QMdiSubWindow* subWindow;
  QTimer* refreshTimer;
  QTableWidget* deviceTable = nullptr;
  QPushButton* connectButton = nullptr;
  QPushButton* reflashButton = nullptr;
  QPushButton* cancelButton = nullptr;
};
