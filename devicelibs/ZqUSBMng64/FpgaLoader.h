#pragma once

#include <cstdint>
#include <vector>

#include "DeviceConnection.h"

// Loading the FPGA of a connected device and its start hand-shake. The image
// travels as bit-reversed 16-bit pairs in 32-bit words over the data pipe;
// in test mode it goes raw after its length was announced.
namespace zqusb {

class FpgaLoader {
 public:
  // The image as the configuration port takes it: each byte pair (b0, b1)
  // becomes the little-endian word (rev(b0) << 8) | rev(b1); after every
  // 255th (super speed) or 127th word a copy with bit 16 set follows; an odd
  // last byte is dropped; 0x01 bytes pad to a multiple of 1024.
  static std::vector<uint8_t> convert(const uint8_t* image, int32_t length, int speedClass);

  // True when the FPGA reported its configuration done.
  static bool load(DeviceConnection& connection, const uint8_t* image, int32_t length, int speedClass,
                   bool testMode);

  // Start hand-shake: true when the FPGA runs or was started.
  static bool startHandshake(CCyFX3Device& device);

  // The master-end state (1: the device keeps its information in SPI flash).
  // `reportOnly` skips the hand-shake; *otherCase tells the caller that the
  // device is not such a device.
  static bool masterEnd(CCyFX3Device& device, bool reportOnly, bool* otherCase = nullptr);
};

}  // namespace zqusb
