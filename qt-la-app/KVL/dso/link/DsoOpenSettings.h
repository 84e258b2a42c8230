#pragma once

#include <cstdint>

#include "dso/link/DsoConnectSettings.h"

// What IDsoDevice::Open needs: the brand and how to reach the instrument.
struct DsoOpenSettings {
  int32_t brand = 0;
  DsoConnectSettings connection;
  int64_t spareNumber = 65000;     // read by no device
  bool allowSecondLibrary = true;  // read only by the own-brand device
};
