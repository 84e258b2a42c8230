#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Four clocked serial wires written bit by bit, for the Microwire and
// SafeSPI scripts: chip select (bit 0 of each level byte), clock (bit 1),
// the line to the device (bit 2) and the line from it (bit 3).
namespace simanalyzer {

// One Microwire EEPROM command as played (93xx46A: 7 address bits, 8 data
// bits): the opcode with the start bit, address or sub-command bits, and
// the words written or read.
struct MicrowireCommand {
  uint32_t opcode = 0;   // 2 bits after the start bit
  uint32_t address = 0;  // the 7 bits after the opcode
  std::vector<uint8_t> words;
  uint64_t start = 0;  // sample where chip select rises
};

// One SafeSPI frame as played: 32-bit out-of-frame words with their check
// words, chip select asserted low.
struct SafeSpiFrameTruth {
  uint32_t mosi = 0;
  uint32_t miso = 0;
  bool misoCheckValid = true;
  uint64_t start = 0;  // sample where CS falls
};

class ClockedSerialBus {
 public:
  enum Wire : uint8_t { kSelect = 1, kClock = 2, kToDevice = 4, kFromDevice = 8 };

  ClockedSerialBus(uint64_t half, uint8_t idle);

  void Set(uint8_t wire, bool level);
  void Wait(uint64_t samples) { now_ += samples; }
  uint64_t Now() const { return now_; }

  // One clock period: toDevice set while the clock is low and read at the
  // rising edge; fromDevice (when not negative) changed one sample after
  // the rising edge, as a serial EEPROM drives its output.
  void Period(bool toDevice, int fromDevice);
  // One SPI mode-0 bit: both lines set while the clock is low, read at the
  // rising edge.
  void SpiBit(bool toDevice, bool fromDevice);

  const std::vector<std::pair<uint64_t, uint8_t>>& Runs() const { return runs_; }

  // The SafeSPI check word of a 32-bit out-of-frame word: CRC-3 (x^3 + x + 1)
  // over bits 31..3 after the seed 101.
  static uint32_t SafeSpiCrc3(uint32_t word);

 private:
  uint64_t half_;
  uint64_t now_ = 0;
  std::vector<std::pair<uint64_t, uint8_t>> runs_;
};

}  // namespace simanalyzer
