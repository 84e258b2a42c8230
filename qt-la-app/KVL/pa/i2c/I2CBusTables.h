#pragma once

#include <QString>
#include <QtGlobal>

// The tables every module of the I2C family (I2C, HID over I2C, SMBus,
// PMBus) shares: what an address byte means, the texts of the code cells,
// the clock-stretching event texts, and the minimum period of a sample
// rate. One place, so that the modules never drift apart.

// One row of the reserved-address table: a byte matches when
// (byte >> 1) & mask == value and, unless rw is -1, byte & 1 == rw.
struct I2CReservedAddress {
  int value;
  int mask;
  int rw;
  const char* text;
};

// Rows 0-7 as the I2C specification reserves them, then row 8 (" ") for
// every ordinary address.
extern const I2CReservedAddress I2CReservedAddressTable[9];

// Row indexes of the table that the engines test for.
constexpr int kI2CAddressHsMode = 5;
constexpr int kI2CAddressTenBit = 7;
constexpr int kI2CAddressOrdinary = 8;

// The first row of I2CReservedAddressTable the byte matches; 8 when none.
int ClassifyI2CAddress(int byte);
// The information text of ClassifyI2CAddress(byte).
const char* I2CAddressText(int byte);

// Codes of the Status and RW cells.
enum I2CCode { kI2CStart = 0, kI2CRepeatStart = 1, kI2CRead = 2, kI2CWrite = 3 };
// "Start", "Repeat Start", "Rd", "Wr", "S", "RS", "P" for codes 0-6; empty
// otherwise.
QString I2CCodeTexts(int code);

// Clock-stretching event codes of the device records.
constexpr int kI2CEventPositionViolation = 12;
constexpr int kI2CEventStretching = 13;
constexpr int kI2CEventTimeout = 14;
// The event's text; null for a code without one.
const char* I2CEventText(int code);

// The minimum period in ns of a sample rate: 1e9 / rate up to 200 MHz,
// else 4 (the device never resolves finer). 0 for rate 0.
qint64 MinPeriodFromRate(qint64 rate);
