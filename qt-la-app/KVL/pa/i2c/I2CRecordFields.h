#pragma once

#include "pa/framework/cPAFWData.h"

#include <QtGlobal>

// The fields of an I2C-family device record's data word, as the I2C, HID
// over I2C, SMBus and PMBus engines read them: bit 0 NACK, bits 1-8 the
// byte, bit 9 STOP, bit 10 repeated START, bit 11 START, bit 12 byte
// valid, bits 13-16 event code, bits 17-23 line levels.
struct I2CRecordFields {
  qint32 nack = 0;
  qint32 data = 0;
  qint32 stop = 0;
  qint32 repeatedStart = 0;
  qint32 start = 0;
  qint32 byteValid = 0;
  qint32 eventCode = 0;
  qint32 levels = 0;

  // Installs the extraction table of these fields into engine.
  void Install(cPAFWData& engine);
};

// How a capture's records reach the engine: the converter's record size
// in bytes at a rate with or without the logic-analyzer channels, and the
// converter's header words for that size (the data word always sits at
// byte 4).
int I2CRecordBytes(quint64 sampleRate, int protocolId, bool laMode);
int I2CConverterHeaderWords(quint64 sampleRate, int protocolId, bool laMode);
