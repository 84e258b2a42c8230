#pragma once

#include <cstdint>

namespace zqusb {

// The analyzers' own USB vendor id, used by the scan, the identification
// pass and the boot-identity headers of the boot memory.
constexpr uint16_t kInstrumentVendorId = 0x5A51;
constexpr uint8_t kInstrumentVendorIdLow = kInstrumentVendorId & 0xFF;
constexpr uint8_t kInstrumentVendorIdHigh = kInstrumentVendorId >> 8;
// The USB controller maker's id, used by its default boot loader.
constexpr uint16_t kControllerVendorId = 0x04B4;

}  // namespace zqusb
