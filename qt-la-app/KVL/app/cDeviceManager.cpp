#include "cDeviceManager.h"

#include "DeviceLibrary.h"

void cDeviceManager::QueryDevicesForPage() {
  const int found = qMin(QueryDeviceCount(), MaxDevices);
  for (int i = 0; i < MaxDevices; ++i) {
    Devices[i] = DeviceModelInfo();
    Devices[i].deviceIndex = i;
  }
  for (int& s : Selected) s = 0;
  if (found <= 0) {
    DeviceCount = 1;
    SelectedCount = 0;
    DemoMode = true;
    return;
  }
  DeviceCount = found;
  Selected[0] = 1;
  SelectedCount = 1;
  DemoMode = false;
}
