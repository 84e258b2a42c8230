#pragma once

#include <QtGlobal>

// One record of a register field table (FormatRegFieldTable): where a
// field lies in a register image, how its value is shown and the texts
// that explain it. A firstBit of -1 ends a table.
struct RegFieldTableEntry {
  qint32 firstBit;
  qint32 secondBit;
  quint8 type;
  quint32 flags;  // 0 plain, 1 keep the value as selector, 2 only when selector == condition
  quint64 condition;
  qint32 count;
  qint32 byteIndex;
  const char* texts[65];  // texts[0] the name; the others by type
};
