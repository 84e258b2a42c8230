#pragma once

#include <QtGlobal>

// One record of a field table shown through a RegFieldFormatter. A lowBit
// with every bit set ends a table. For kind 7 the even text slots after the
// name hold integer keys, not texts.
struct RegFieldDef {
  quint32 lowBit;
  quint32 highBit;
  quint8 kind;
  quint16 count;  // 0xFFFF: none
  quint16 condition;
  const char* texts[48];
};
