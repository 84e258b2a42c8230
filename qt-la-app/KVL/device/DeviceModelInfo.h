#pragma once

#include <QString>

// What the program knows of one analyzer: its model name and serial number
// and the device information items it answered.
struct DeviceModelInfo {
  QString modelName;
  QString serialNumber;  // up to 32 characters
  int deviceIndex = 0;   // minus the demo model code for demo entries
  int modelCode = 0;     // device information item 18
  int item5 = 0;
  int item13 = 0;
  int stackCapable = 0;  // item 26: non-zero when the device supports stack mode
};
