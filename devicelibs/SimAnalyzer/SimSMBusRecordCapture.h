#pragma once

#include <cstdint>
#include <vector>

#include "SampleTruth.h"

// What the analyzer's SMBus and PMBus protocol firmware (750 and 710)
// delivers: the I2C-family bus-event records (records/I2CBusRecordWriter.h)
// of a fixed SMBus script, every transfer closed by its PEC byte: Smart
// Battery reads at 0x0B (Voltage, Current, BatteryStatus, ManufactureDate,
// ManufacturerName), DDR3 SPD byte reads at 0x50 and PMBus reads at 0x40
// (VOUT_MODE, READ_VOUT), repeated over the capture.
namespace simanalyzer {

class SimSMBusRecordCapture {
 public:
  // The firmware in any model's numbering, also under the number the host
  // selects it by (protocol + 1000).
  static bool IsSMBusFamilyFirmware(uint32_t firmwareId) {
    uint32_t protocol = firmwareId & 0xFFFF;
    if (protocol >= 1100 && protocol <= 2299) protocol -= 1000;
    return firmwareId != 0 && (protocol == 750 || protocol == 710);
  }
  // The SMBus PEC (CRC-8, polynomial x^8 + x^2 + x + 1) of bytes.
  static uint8_t Pec(const std::vector<uint8_t>& bytes);
  // The transfers of one round of the script: the bytes after each START,
  // a repeated START before the read address of the reads.
  struct Transfer {
    std::vector<uint8_t> write;  // address W and command
    std::vector<uint8_t> read;   // address R and the answer, empty for a write
  };
  static std::vector<Transfer> Script();
  // recordBytes: 16 with the logic-analyzer channels, 8 without.
  static std::vector<uint8_t> make(const SampleTruth& truth, int recordBytes);
};

}  // namespace simanalyzer
