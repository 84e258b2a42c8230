#include "I3CBusRecordWriter.h"

namespace sim {
namespace {
int Ones(uint32_t v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}
}  // namespace

int I3CBusRecordWriter::TBit(uint8_t byte) { return Ones(byte) % 2 == 0 ? 1 : 0; }

int I3CBusRecordWriter::DdrParity(uint16_t word) {
  const uint32_t v = uint32_t(word) << 2;
  const int pa1 = Ones(v & 0x2AAAA) % 2;      // odd bits end up even
  const int pa0 = 1 - Ones(v & 0x15555) % 2;  // even bits end up odd
  return pa1 << 1 | pa0;
}

int I3CBusRecordWriter::DdrCrc5(const std::vector<uint16_t>& words) {
  int crc = 0x1F;
  for (uint16_t w : words) {
    for (int bit = 15; bit >= 0; --bit) {
      const int feedback = ((crc >> 4) & 1) ^ ((w >> bit) & 1);
      crc = ((crc << 1) & 0x1E) ^ (feedback ? 0x05 : 0);
    }
  }
  return crc;
}

void I3CBusRecordWriter::DdrWord(uint64_t ticks, uint16_t word, bool command, int parity) {
  const int p = parity < 0 ? DdrParity(word) : parity & 3;
  Raw(ticks, uint8_t(word >> 8), command ? 0 : 1);
  Raw(ticks, uint8_t(word), command ? 1 : 0);
  Raw(ticks, uint8_t(p >> 1), p & 1);
}

void I3CBusRecordWriter::DdrCrc(uint64_t ticks, int crc5) {
  Raw(ticks, uint8_t(0xC0 | ((crc5 >> 1) & 0x0F)), 0);
  Raw(ticks, uint8_t((crc5 & 1) << 1), 1);
  Raw(ticks, 0, 0);
}

void I3CBusRecordWriter::EntdaaAnswer(uint64_t ticks, const std::array<uint8_t, 6>& pid, uint8_t bcr,
                                      uint8_t dcr, uint8_t dynamicAddress, bool badParity) {
  uint8_t bytes[9];
  for (int i = 0; i < 6; ++i) bytes[i] = pid[size_t(i)];
  bytes[6] = bcr;
  bytes[7] = dcr;
  const int a = dynamicAddress & 0x7F;
  const int parity = (Ones(uint32_t(a)) % 2 == 0 ? 1 : 0) ^ (badParity ? 1 : 0);
  bytes[8] = uint8_t(a << 1 | parity);
  // The 72-bit stream cut into eight 9-bit units: a data byte and its
  // ninth bit each.
  for (int u = 0; u < 8; ++u) {
    int unit = 0;
    for (int b = 0; b < 9; ++b) {
      const int bit = u * 9 + b;
      unit = unit << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
    }
    Raw(ticks, uint8_t(unit >> 1), unit & 1);
  }
}

}  // namespace sim
