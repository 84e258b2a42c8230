#pragma once

#include <cstdint>

#include "CCyFX3Device.h"

namespace zqusb {

// One vendor request to the device. Data longer than a control transfer
// carries goes in pieces of 65535 bytes with the same value and index; a
// 32-bit address travels as value = low half, index = high half.
struct VendorRequest {
  uint8_t* data = nullptr;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  int32_t length = 0;
  bool in = false;

  static VendorRequest at(uint8_t request, uint32_t address, uint8_t* data, int32_t length, bool in) {
    return VendorRequest{
        data, request, static_cast<uint16_t>(address), static_cast<uint16_t>(address >> 16), length, in};
  }
  // A 16-byte status or start request (value 0, index 1).
  static VendorRequest status(uint8_t request, uint8_t* buffer16) {
    return VendorRequest{buffer16, request, 0, 1, 16, true};
  }

  // True when every piece went through in full.
  bool send(CCyFX3Device& device) const;
};

}  // namespace zqusb
