#pragma once

#include "DeviceModelInfo.h"

// The devices found at start and the ones selected for new pages. Start-up
// fills it without messages; no device answering means demo mode.
class cDeviceManager {
 public:
  static constexpr int MaxDevices = 32;
  static constexpr int MaxSelected = 8;

  // Counts the devices of the bound library and selects the first one;
  // demo mode when there is none. Shows no message and no choice dialog.
  void QueryDevicesForPage();

  DeviceModelInfo Devices[MaxDevices];
  int Selected[MaxSelected] = {};
  int SelectedCount = 0;
  int DeviceCount = 1;
  int FirstPresent = 0;
  bool DemoMode = true;
};
