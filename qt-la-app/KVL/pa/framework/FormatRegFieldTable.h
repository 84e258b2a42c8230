#pragma once

#include "pa/framework/RegFieldState.h"
#include "pa/framework/RegFieldTableEntry.h"

#include <QString>

// The detail text of a register image, one line per field of table. Bit
// 0 is the lowest bit of the image's last byte; byte fields are addressed
// by the index of their most significant byte. A null table gives "".
QString FormatRegFieldTable(RegFieldState* state, const quint8* image, int length,
                            const RegFieldTableEntry* table);
