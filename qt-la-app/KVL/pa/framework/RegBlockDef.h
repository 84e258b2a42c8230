#pragma once

#include "pa/framework/RegFieldDef.h"

#include <QtGlobal>

// One block of a packet shown by FormatRegBlockList: where it starts, how
// many of its bytes (most significant first) make its value, and the field
// table of that value. A byteOffset of -1 ends a list.
struct RegBlockDef {
  qint32 byteOffset;
  qint32 valueBytes;
  const RegFieldDef* fields;
};
