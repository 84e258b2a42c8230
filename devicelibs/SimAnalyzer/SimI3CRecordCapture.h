#pragma once

#include <cstdint>
#include <vector>

// What the analyzer's I3C protocol firmware (820) delivers instead of
// samples: one record per bus event (records/I3CBusRecordWriter.h) of the
// simulated I3C bus: a dynamic address assignment of two targets, private
// writes and reads, a direct GETSTATUS, a broadcast SETMWL and an HDR-DDR
// write with its CRC word.
namespace simanalyzer {

class SimI3CRecordCapture {
 public:
  // The firmware in any model's numbering (model base + protocol), also
  // under the number the host selects it by (protocol + 1000).
  static bool IsI3CFirmware(uint32_t firmwareId) {
    uint32_t protocol = firmwareId & 0xFFFF;
    if (protocol >= 1100 && protocol <= 2299) protocol -= 1000;
    return firmwareId != 0 && protocol == 820;
  }
  // recordBytes: 16 with the logic-analyzer channels, 8 without.
  static std::vector<uint8_t> make(int recordBytes);
};

}  // namespace simanalyzer
