#pragma once

#include <cstdint>

#include "CCyFX3Device.h"

// The SPI flash of analyzers without boot EEPROM, driven through the
// controller's SPI packets (24-bit addresses, the first 256 KiB used).
// Writes rewrite whole erase blocks: read, patch, erase, program, and the
// range is read back and compared at the end.
namespace zqusb {

class SpiFlash {
 public:
  static constexpr uint32_t kSize = 0x40000;

  explicit SpiFlash(CCyFX3Device& device) : device_(device) {}

  // True when the flash answers the identify command with C2 28 12.
  bool identify();
  bool read(uint32_t address, uint8_t* buffer, int32_t length);
  // `address` must be a multiple of 256 and the range inside the flash.
  bool write(uint32_t address, const uint8_t* data, int32_t length);

 private:
  bool controlPacket(uint8_t value);
  bool transaction(const uint8_t* write, int writeLength, uint8_t* read, int readLength, bool dataTransfer);
  bool rewrite(uint32_t blockAddress, uint32_t blockSize, uint32_t at, const uint8_t* data, uint32_t count);
  bool erase(uint8_t command, uint32_t address, int maxPolls);

  CCyFX3Device& device_;
};

}  // namespace zqusb
