#pragma once

#include <cstdint>
#include <string>

#include "DeviceInfoBlock.h"

namespace zqusb {

// One instrument the physical scan found (or took from another process's
// published record when that process holds it).
struct EnumeratedDevice {
  DeviceInfoBlock info;
  std::string path;
  int32_t present = 0;
  int32_t memoryKind = -1;
  uint8_t state = 0;
  int32_t productId = 0;
  int32_t speedClass = 0;
};

}  // namespace zqusb
