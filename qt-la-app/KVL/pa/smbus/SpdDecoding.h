#pragma once

#include <QString>
#include <QtGlobal>

// The bytes of a DDR3 SPD EEPROM (JEDEC DDR3 SPD annex) as SMBus rows at
// addresses 0x50..0x5F show them: the command byte of a row is the SPD
// byte offset, and the byte read there is decoded by that offset's rule.

// What one SPD byte leaves for the bytes after it; one per SMBus engine,
// zeroed when a capture starts.
struct SpdDecodeContext {
  // Byte 10, handed in by the engine before every decode.
  qint32 mtbDividend = 0;
  // From the last manufacturer ID LSB (byte 117 or 148).
  qint32 jedecBank = 0;
  // The last byte 21 or 28.
  qint32 upperNibbles = 0;
  // From the last byte 11; 0 when undefined.
  double mediumTimebaseNs = 0.0;
};

struct SpdField {
  qint32 offset;
  const char* name;
  // Text of value v; false when it has none.
  bool (*decode)(SpdDecodeContext& context, int v, QString* out);
};

// 50 rows, then a row with offset -1.
extern const SpdField SpdFieldTable[51];

// The name of an SPD byte offset ("Unknown" when it has none); false only
// for a null out.
bool SpdByteName(int offset, QString* out);
// The region of offsets 39..116, 122..125, 128..145 and 150..255; empty
// for the others.
void SpdRegionName(int offset, QString* out);
// The text of the byte at offset, read in values[start]. Region offsets
// and offsets without a rule give true and no text.
bool SpdDecodeByte(SpdDecodeContext& context, int offset, const int* values, int count, int start,
                   QString* out);
void SpdSetDividend(SpdDecodeContext& context, int value);
