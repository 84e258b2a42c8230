#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "device/DeviceModelInfo.h"

// The devices that answered the last query and the ones chosen for the next
// page. No device answering means demo mode: pages are bound to a
// demonstration model of the device library.
class cDeviceManager : public QObject {
  Q_OBJECT
 public:
  static constexpr int MaxDevices = 32;
  static constexpr int MaxSelected = 8;

  explicit cDeviceManager(QObject* parent = nullptr);

  // Returns LastConnectFailed and copies its message, then clears both (a
  // read consumes the result).
  bool LastConnectResult(QString* message);
  void ClearSerialFilter();
  // The serial numbers a remote command asks for on the next LA page: an
  // empty request takes the first analyzer; several must all be attached
  // and stack-capable. False (nothing stored) when one is missing or no
  // analyzer is attached.
  bool SelectDevicesBySerial(const QStringList& requested);
  // Index of the first of the DeviceCount records whose serial text equals
  // serial exactly; -1 when none.
  int FindDeviceBySerial(const QString& serial) const;
  // Device index of record i; 0 outside 0 .. DeviceCount - 1.
  int DeviceIndexAt(int i) const;

  DeviceModelInfo Devices[MaxDevices] = {};
  int Selected[MaxSelected] = {};
  int SelectedCount = 0;
  int DeviceCount = 0;
  int FirstPresent = 0;
  bool DemoMode = true;
  QStringList SerialFilter;
  bool LastConnectFailed = false;
  QString LastConnectMessage;
};

// The device family with which the last query read the device table.
extern int QueriedDeviceFamily;

// Queries the devices and fills the manager; 0 when no page may be created,
// otherwise the slot count of the new page (1 in demo mode). interactive:
// a person is waiting (warn about demo mode, let them choose among several
// devices).
int QueryDevicesForPage(cDeviceManager* manager, bool interactive, bool checkStack);
