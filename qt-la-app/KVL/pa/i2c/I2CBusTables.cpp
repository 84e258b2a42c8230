#include "pa/i2c/I2CBusTables.h"

const I2CReservedAddress I2CReservedAddressTable[9] = {
    {0, 127, 0, "general call address"},
    {0, 127, 1, "START byte"},
    {1, 127, -1, "CBUS address"},
    {2, 127, -1, "reserved for different bus format"},
    {3, 127, -1, "reserved for future purposes"},
    {4, 124, -1, "Hs-mode master code"},
    {124, 124, 1, "device ID"},
    {120, 124, -1, "10-bit slave addressing"},
    {-1, 0, -1, " "},
};

int ClassifyI2CAddress(int byte) {
  for (int row = 0; row < kI2CAddressOrdinary; ++row) {
    const I2CReservedAddress& r = I2CReservedAddressTable[row];
    if (((byte >> 1) & r.mask) != r.value) continue;
    if (r.rw != -1 && (byte & 1) != r.rw) continue;
    return row;
  }
  return kI2CAddressOrdinary;
}

const char* I2CAddressText(int byte) { return I2CReservedAddressTable[ClassifyI2CAddress(byte)].text; }

QString I2CCodeTexts(int code) {
  static const char* const kTexts[] = {"Start", "Repeat Start", "Rd", "Wr", "S", "RS", "P"};
  if (code < 0 || code > 6) return QString();
  return QString::fromLatin1(kTexts[code]);
}

const char* I2CEventText(int code) {
  switch (code) {
    case kI2CEventPositionViolation:
      return "Clock Stretching Position Violation";
    case kI2CEventStretching:
      return "Clock Stretching";
    case kI2CEventTimeout:
      return "Clock Stretching Timeout";
    default:
      return nullptr;
  }
}

qint64 MinPeriodFromRate(qint64 rate) {
  if (rate <= 0) return 0;
  if (rate > 200000000) return 4;
  return 1000000000 / rate;
}
