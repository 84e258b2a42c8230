#pragma once

#include <cstdint>
#include <string>

namespace zqplatform {

// What a bus scan tells about one device before it is opened.
struct UsbDeviceDescription {
  std::string path;  // stable for the port the device sits on
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t bcdUsb = 0;
  int speedCode = 0;  // 1 full, 2 high, 4 super speed, 0 unknown
};

}  // namespace zqplatform
