#pragma once

#include <QString>
#include <QtGlobal>

// The Smart Battery Data command set (commands 0x00..0x3F) as SMBus rows at
// address 0x0B show it: each command's name and unit, and the texts of the
// values a battery answers.

// How a command's value is written.
enum SbsValueFormat : qint32 { kSbsHex = 0, kSbsDecimal = 1, kSbsSpecial = 2, kSbsBoolean = 3 };

struct SbsCommand {
  qint32 command;
  const char* name;
  const char* unit;
  qint32 format;
  // A reserved command has no decoder.
  quint8 hasDecoder;
  // Text of the value in values[start..start + count - 1]; false without one.
  bool (*decode)(const SbsCommand& row, const int* values, int count, int start, QString* out);
};

extern const SbsCommand SbsCommandTable[64];

// The command's name; "Unknown" and false above 63.
bool SbsCommandName(int command, QString* out);
// The value text of a battery's answer to command (low byte first). A
// reserved command gives "---".
bool SbsDecodeValue(int command, const int* values, int count, int start, QString* out);
