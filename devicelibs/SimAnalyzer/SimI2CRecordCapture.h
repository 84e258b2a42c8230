#pragma once

#include <cstdint>
#include <vector>

#include "SampleTruth.h"

// What the analyzer's I2C-family protocol firmware (I2C, protocol 600; HID
// over I2C, 660) delivers instead of samples: one record per bus event of
// the I2C script the capture played (START, each byte with its acknowledge
// bit, STOP), in the record layout the host reads (records/I2CBusRecordWriter.h),
// timed in ticks of the capture's sample rate.
namespace simanalyzer {

class SimI2CRecordCapture {
 public:
  // The firmware in any model's numbering (model base + protocol), also
  // under the number the host selects it by (protocol + 1000).
  static bool IsI2CFamilyFirmware(uint32_t firmwareId) {
    uint32_t protocol = firmwareId & 0xFFFF;
    if (protocol >= 1100 && protocol <= 2299) protocol -= 1000;
    return firmwareId != 0 && (protocol == 600 || protocol == 660);
  }
  // recordBytes: 16 with the logic-analyzer channels, 8 without.
  static std::vector<uint8_t> make(const SampleTruth& truth, int recordBytes);
};

}  // namespace simanalyzer
