#pragma once

#include "I2CBusRecordWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// Writes the records an analyzer's I3C engine streams to the host: the
// 64-bit record of the I2C family (records/I2CBusRecordWriter.h) where bit
// 0 is the ninth bit of the byte: the T-bit of an SDR byte, the ACK bit
// after an address (0 = ACK), a preamble bit in the first two records of
// an HDR-DDR word and the second parity bit in the third. Bits 13-16
// carry a hardware error code.
//
// An HDR-DDR word is three records: the high byte with the first preamble
// bit, the low byte with the second, then a record whose byte bit 0 and
// ninth bit are the word's two parity bits. A CRC word carries the token
// and CRC-5 bits 4..1 in its first byte and CRC bit 0 in bit 1 of its
// second.
class I3CBusRecordWriter {
 public:
  I3CBusRecordWriter(std::vector<uint8_t>& out, int recordBytes) : w_(out, recordBytes) {}

  // Odd parity over the byte and its T-bit.
  static int TBit(uint8_t byte);
  // The two parity bits of an HDR-DDR word (PA1 << 1 | PA0).
  static int DdrParity(uint16_t word);
  // HDR-DDR CRC-5 (initial 0x1F, polynomial x^5 + x^2 + 1) over words.
  static int DdrCrc5(const std::vector<uint16_t>& words);

  void Start(uint64_t ticks) { w_.Start(ticks); }
  void RepeatedStart(uint64_t ticks) { w_.RepeatedStart(ticks); }
  void Stop(uint64_t ticks) { w_.Stop(ticks); }
  // An address byte (address << 1 | read) with its acknowledge.
  void Address(uint64_t ticks, uint8_t addressByte, bool ack = true, int error = 0) {
    Raw(ticks, addressByte, ack ? 0 : 1, error);
  }
  // An SDR byte with its T-bit (-1: correct odd parity).
  void Sdr(uint64_t ticks, uint8_t byte, int tBit = -1, int error = 0) {
    Raw(ticks, byte, tBit < 0 ? TBit(byte) : tBit & 1, error);
  }
  void Raw(uint64_t ticks, uint8_t byte, int ninth, int error = 0) {
    w_.Record(ticks, I2CBusRecordWriter::ByteWord(byte, ninth != 0) | I2CBusRecordWriter::EventWord(error));
  }
  // One HDR-DDR command or data word (command: preamble 01, data: 10);
  // parity -1 writes the correct bits.
  void DdrWord(uint64_t ticks, uint16_t word, bool command, int parity = -1);
  void DdrCrc(uint64_t ticks, int crc5);
  // A target's ENTDAA answer: PID, BCR, DCR and the assigned address with
  // its parity bit (badParity: the wrong one), as eight 9-bit units.
  void EntdaaAnswer(uint64_t ticks, const std::array<uint8_t, 6>& pid, uint8_t bcr, uint8_t dcr,
                    uint8_t dynamicAddress, bool badParity = false);

 private:
  I2CBusRecordWriter w_;
};

}  // namespace sim
