#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// Writes the records an analyzer's I2C engine streams to the host, one per
// bus event: a 32-bit little-endian header (ticks since the previous record
// in bits 0-23, type 0 = data record), the 32-bit data word below, and
// zero bytes up to the record size of the capture's layout (8 bytes
// without the logic-analyzer channels, 16 with them). The simulated
// analyzer and the tests of the I2C-family modules both write through it.
//
// Data word: bit 0 NACK of the byte, bits 1-8 the byte, bit 9 STOP, bit 10
// repeated START, bit 11 START, bit 12 the record carries a byte, bits
// 13-16 event code (12-14: clock stretching), bits 17-23 line levels.
class I2CBusRecordWriter {
 public:
  static constexpr uint32_t kNack = 1u << 0;
  static constexpr int kByteShift = 1;
  static constexpr uint32_t kStop = 1u << 9;
  static constexpr uint32_t kRepeatedStart = 1u << 10;
  static constexpr uint32_t kStart = 1u << 11;
  static constexpr uint32_t kByteValid = 1u << 12;
  static constexpr int kEventShift = 13;
  static constexpr int kLevelShift = 17;

  static uint32_t ByteWord(uint8_t byte, bool nack) {
    return kByteValid | uint32_t(byte) << kByteShift | (nack ? kNack : 0u);
  }
  static uint32_t EventWord(int code) { return (uint32_t(code) & 0xFu) << kEventShift; }

  // recordBytes: 8 or more, a multiple of 4.
  I2CBusRecordWriter(std::vector<uint8_t>& out, int recordBytes);

  // One record of word after ticks (at most 2^24 - 1; longer gaps are
  // written as empty records in front).
  void Record(uint64_t ticks, uint32_t word);
  void Start(uint64_t ticks) { Record(ticks, kStart); }
  void RepeatedStart(uint64_t ticks) { Record(ticks, kRepeatedStart); }
  void Stop(uint64_t ticks) { Record(ticks, kStop); }
  void Byte(uint64_t ticks, uint8_t byte, bool nack = false) { Record(ticks, ByteWord(byte, nack)); }
  // A whole transfer: START, the bytes (the address byte first) with their
  // acknowledge bits (missing ones ACK), STOP, each ticks apart.
  void Transfer(uint64_t ticks, const std::vector<uint8_t>& bytes, const std::vector<bool>& nacks = {});

  int recordBytes() const { return recordBytes_; }

 private:
  void Raw(uint32_t header, uint32_t word);

  std::vector<uint8_t>& out_;
  int recordBytes_;
};

}  // namespace sim
