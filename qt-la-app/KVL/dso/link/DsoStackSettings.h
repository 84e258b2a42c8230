#pragma once

#include <QString>
#include <cstdint>

// The oscilloscope connection in force (the capture controller's) or being
// edited (the stacking settings dialog's copy).
struct DsoStackSettings {
  int32_t brand = 0;
  uint8_t interface = 255;  // 0 USB, 1 TCP/IP, 255 not chosen
  QString modelText;
  int64_t spareNumber = 65000;
  int32_t address[4] = {192, 168, 1, 3};
  bool connected = false;
  bool tested = false;
  int32_t channelCount = 0;
};
