#pragma once

#include <cstdint>

// Model facts keyed by model code or firmware id that the device
// information items report: the highest sample rate of a firmware on a
// model, double-rate firmware, product-line display names and packed model
// numbers. Rates are in units of 100 MHz.
namespace modellookups {

constexpr uint32_t kNoFirmware = 0x80000000;

// 8, 10, 20, 24 or 40 by model code range; 24 for unknown codes.
int ModelDefaultRate(uint32_t modelCode);

// The maximum sample rate of a firmware on a model (2 when the firmware is
// unknown or none), never above the model's default rate.
int GetFirmwareMaxRate(uint32_t firmwareId, uint32_t modelCode);

// Whether the firmware chosen for a sample rate (Hz) runs at double rate.
bool IsDoubleRateFirmware(uint32_t firmwareId, uint64_t sampleRate, uint32_t modelCode);

// Short display text of the model's product line (size bytes at most,
// zero-terminated); false and a generic text for unknown codes.
bool GetProductLineName(uint32_t modelCode, char* out, int size);

// The packed model number; false and 0 for unknown codes.
bool GetModelNumber(uint32_t modelCode, uint32_t* out);

}  // namespace modellookups
