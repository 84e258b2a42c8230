#include "trigger/byteinput/ByteInputField.h"

uint32_t GetPacketBits(const uint8_t* bytes, int count, int lastBit, int n) {
  if (!bytes || n <= 0 || n > 32 || lastBit < n - 1) return 0;
  const int first = lastBit - n + 1;
  if (lastBit / 8 >= count) return 0;
  uint32_t v = 0;
  for (int b = first; b <= lastBit; ++b) v = (v << 1) | ((bytes[b / 8] >> (7 - b % 8)) & 1u);
  return v;
}

void SetPacketBits(uint8_t* bytes, int count, int lastBit, uint32_t value, int n) {
  if (!bytes || n <= 0 || n > 32) return;
  for (int k = 0; k < n; ++k) {
    const int b = lastBit - k;
    if (b < 0) break;
    if (b / 8 >= count) continue;
    const uint8_t bit = uint8_t(1u << (7 - b % 8));
    bytes[b / 8] = uint8_t(((value >> k) & 1u) ? (bytes[b / 8] | bit) : (bytes[b / 8] & ~bit));
  }
}
