#include "pa/espi/eSPICrc8.h"

#include <array>

namespace {

constexpr std::array<uint8_t, 256> MakeTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t crc = uint8_t(i);
    for (int bit = 0; bit < 8; ++bit) crc = uint8_t((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    table[size_t(i)] = crc;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kTable = MakeTable();

}  // namespace

uint8_t eSPICrc8Bytes(const uint8_t* bytes, size_t count) {
  uint8_t crc = 0;
  for (size_t i = 0; i < count; ++i) crc = kTable[size_t(crc ^ bytes[i])];
  return crc;
}

uint8_t eSPICrc8(eSPIByteBuffer& buffer) {
  const uint8_t crc = eSPICrc8Bytes(buffer.Data(), buffer.Size());
  buffer.Clear();
  return crc;
}
