#pragma once

#include <cstdint>

#include "CCyFX3Device.h"

// Access to the I2C I/O expanders of the probe ports, and their presence
// probes (negative lengths).
namespace zqusb {

class IoExpander {
 public:
  static bool access(CCyFX3Device& device, uint8_t* buffer, int32_t length, int32_t port, int32_t value,
                     bool write);
};

}  // namespace zqusb
