#pragma once

#include <cstdint>

#include "CCyFX3Device.h"

// The device's boot memory: an I2C EEPROM reached with vendor requests, or,
// on devices whose EEPROM answers "EEP NG", the SPI flash. Every access holds
// the device's transfer lock.
namespace zqusb {

class DeviceMemory {
 public:
  static constexpr uint8_t kParameterMemoryMode = 0x38;
  static constexpr uint8_t kParameterDeviceState = 0x13;

  // Reads or writes `length` bytes at `address`; a write is read back and
  // compared.
  static bool access(CCyFX3Device& device, uint8_t* buffer, int32_t length, bool write, uint32_t address);
  // Device parameter (request 0xC2).
  static bool setParameter(CCyFX3Device& device, uint8_t parameter, uint8_t value);
  // Memory mode for a memory kind (0: mode 0; 1 and 2: mode 1; others none).
  static bool setMemoryMode(CCyFX3Device& device, int kind);
};

}  // namespace zqusb
