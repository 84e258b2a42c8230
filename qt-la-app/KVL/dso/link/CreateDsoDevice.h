#pragma once

#include "dso/link/IDsoDevice.h"

// A new device for an oscilloscope brand code, owned by the caller; null
// for a code no device drives.
IDsoDevice* CreateDsoDevice(int brand);
