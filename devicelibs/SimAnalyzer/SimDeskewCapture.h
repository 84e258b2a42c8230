#pragma once

#include <cstdint>
#include <vector>

#include "SimFaults.h"

// What the analyzer's auto deskew firmware (protocol 410) delivers: from a
// 32-bit word with bit 31 set, blocks of 40 records of 32 bytes around the
// reference edge (the trigger record is 16 + the low nibble of block byte
// 515). Record bytes 28..31 hold channels 0..31, 24..27 32..63, 20..23
// 64..95, 16..19 96..127, byte 12 the clock inputs. Each channel's edges
// fall where the sample-position histogram of the host proposes the steps
// the fault knobs set (deskewSteps), clock input 0 switches at the trigger.
namespace simanalyzer {

class SimDeskewCapture {
 public:
  static constexpr uint32_t kProtocolId = 410;
  // The deskew firmware in any model's numbering (model base + 410).
  static bool IsDeskewFirmware(uint32_t firmwareId) { return firmwareId != 0 && (firmwareId & 0xFFFF) == kProtocolId; }
  static constexpr int kBlocks = 64;
  static std::vector<uint8_t> make(const SimFaults& faults, int blocks = kBlocks);
};

}  // namespace simanalyzer
