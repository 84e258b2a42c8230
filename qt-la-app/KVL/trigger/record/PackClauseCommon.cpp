#include "trigger/record/PackClauseCommon.h"

#include <cstring>

int PackClauseCommon(const uint8_t* c, uint8_t* out, bool extended) {
  std::memset(out, 0, kClausePayloadSize);
  out[0] = c[0];
  out[1] = c[1];
  out[2] = c[2];

  const uint8_t* entry[8];
  for (int s = 0; s < 8; ++s) entry[s] = c + 4 + 7 * s;
  const uint8_t* short8 = c + 60;
  const uint8_t* short9 = c + 62;

  uint16_t written = 0;
  uint8_t secondWritten = 0;
  for (int s = 0; s < 8; ++s) {
    const uint8_t* e = entry[s];
    out[3 + 2 * s] = e[0];
    out[4 + 2 * s] = e[1] & 0x0F;
    const uint8_t bit = uint8_t(1u << s);
    if (e[2] & 0x01) out[19] |= bit;
    if (e[2] & 0x02) out[31] |= bit;
    if (e[2] & 0x40) out[33] |= bit;
    if (e[2] & 0x80) out[35] |= bit;
    if (e[2] & 0x04) out[37] |= bit;
    if (e[2] & 0x08) out[39] |= bit;
    if (e[2] & 0x10) written |= uint16_t(1u << (s + 1));
    secondWritten |= uint8_t(((e[5] >> 4) & 0x03) << s);
  }

  out[20] = uint8_t((c[3] & 0x0F) | (entry[0][1] & 0xF0));
  for (int k = 0; k < 3; ++k)  // states 1 and 2, 3 and 4, 5 and 6
    out[21 + k] = uint8_t((entry[1 + 2 * k][1] >> 4) | (entry[2 + 2 * k][1] & 0xF0));
  out[24] = uint8_t((entry[7][1] >> 4) | (short8[0] << 4));
  out[25] = short9[0] & 0x0F;
  for (int k = 0; k < 4; ++k)
    out[26 + k] = uint8_t((entry[2 * k][6] & 0x0F) | ((entry[2 * k + 1][6] & 0x0F) << 4));
  out[30] = uint8_t((short9[0] & 0xF0) | (short8[0] >> 4));

  const int shortBytes[5] = {32, 34, 36, 38, 40};
  const int shortBits[5] = {0, 5, 6, 1, 2};
  for (int k = 0; k < 5; ++k) {
    out[shortBytes[k]] =
        uint8_t(((short8[1] >> shortBits[k]) & 1) | (((short9[1] >> shortBits[k]) & 1) << 1));
  }

  if (extended) {
    out[41] = 0xFF;
    out[42] = 0xFF;
    out[43] = uint8_t(written);
    out[44] = uint8_t(written >> 8);
  }

  const uint8_t* counters = c + 64;
  const uint8_t* timers = c + 72;
  out[45] = counters[0];
  out[46] = counters[1] & 0x7F;
  out[47] = counters[4];
  out[48] = counters[5] & 0x7F;
  std::memcpy(out + 49, timers, 6);
  std::memcpy(out + 55, timers + 8, 6);

  for (int s = 0; s < 8; ++s) {
    const uint8_t* e = entry[s];
    out[61 + 2 * s] = e[3];
    out[62 + 2 * s] = e[4] & 0x0F;
    const uint8_t bit = uint8_t(1u << s);
    if (e[5] & 0x01) out[77] |= bit;
    if (e[5] & 0x02) out[82] |= bit;
    if (e[5] & 0x40) out[83] |= bit;
    if (e[5] & 0x80) out[84] |= bit;
    if (e[5] & 0x04) out[85] |= bit;
    if (e[5] & 0x08) out[86] |= bit;
  }
  for (int k = 0; k < 4; ++k) out[78 + k] = uint8_t((entry[2 * k][4] >> 4) | (entry[2 * k + 1][4] & 0xF0));

  if (extended) {
    out[87] = 0xFF;
    out[88] = secondWritten;
  }
  return kClausePayloadSize;
}
