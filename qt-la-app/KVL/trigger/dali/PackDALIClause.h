#pragma once
// Packs a DALI trigger for the analyzer: the common clause payload of the
// record's clause section, then the record's bit-timing constants, options
// and condition entries (bytes 333 to 395). Used by the DALI page's image.
#include <cstdint>

// clauseSection points at record byte 240; each part is bounded by the room
// left; returns the bytes written (152 with enough room).
int PackDALIClause(const uint8_t* clauseSection, uint8_t* out, int room);
