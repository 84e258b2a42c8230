#pragma once

#include <QString>
#include <QtGlobal>

// One displayed item of a decoder row: a group of results at one sample
// position as DataConv turned it into text. Kept in the host's memory only.
struct LA_DECODE_DATA {
  qint64 time = 0;                  // picoseconds (a sample position where noted)
  quint32 textColour = 0x00FFFFFF;  // 0x00BBGGRR
  quint32 background = 0;
  QString text;
  quint8 failed = 0;  // the conversion failed (or, in the attributes, the item is idle)
};
