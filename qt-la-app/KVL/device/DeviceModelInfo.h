#pragma once

#include <cstddef>
#include <cstdint>

// The model record of one analyzer or demonstration model, filled from the
// device library's model-information items. The library writes the texts
// straight into their fields, so their sizes are fixed.
struct DeviceModelInfo {
  char modelName[16];     // item 3; demo: the demo model's name
  char serialNumber[32];  // item 4; demo: empty
  int32_t deviceIndex;    // minus the demo model code for demo entries
  int32_t modelCode;      // item 18
  int32_t spare;
  int32_t usbLinkType;  // item 5
  int32_t modelFlags;   // item 13
  int32_t modelOption;  // item 26: 1 when the model supports stack mode
};
static_assert(offsetof(DeviceModelInfo, serialNumber) == 16, "serial text follows the 16-byte name");
static_assert(offsetof(DeviceModelInfo, deviceIndex) == 48, "integers follow the texts");
static_assert(sizeof(DeviceModelInfo) == 72, "fixed record");
