#pragma once

#include <cstdint>

// Identity of the simulated analyzers on the bus. The vendor id is the
// instruments' own; the boot loader answers with the USB controller maker's
// default identity until it has taken its start-up firmware.
namespace simanalyzer {

constexpr uint16_t kInstrumentVendorId = 0x5A51;
constexpr uint16_t kBootLoaderVendorId = 0x04B4;
constexpr uint16_t kBootLoaderProductId = 0x00F3;

// Mixed-signal family (4 or 9) of a model code, 0 for the other analyzers:
// 400-439 are family 4, 440-499 family 9, and the POD-port models 520-554
// family 9 (500-513 are the older LA families 6 and 7).
constexpr int msoFamilyForModel(int32_t modelCode) {
  if (modelCode >= 400 && modelCode < 440) return 4;
  if ((modelCode >= 440 && modelCode < 500) || (modelCode >= 520 && modelCode <= 554)) return 9;
  return 0;
}

// Product id an instrument of `modelCode` enumerates with.
constexpr uint16_t productIdForModel(int32_t modelCode) {
  return modelCode == 600 ? 0x0600 : msoFamilyForModel(modelCode) != 0 ? 0x0500 : 0x0180;
}

// Start-up image kind the boot loader of a product id asks for (kind 1 is the
// logic-analyzer image).
constexpr int startupKindForBootProduct(uint16_t productId) {
  switch (productId) {
    case 0x0300:
      return 2;
    case 0x0380:
      return 3;
    case 0x0381:
      return 4;
    case 0x0500:
      return 5;
    case 0x0600:
      return 6;
    default:
      return 1;
  }
}

}  // namespace simanalyzer
