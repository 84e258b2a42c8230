#pragma once

#include <cstdint>

// Report column widths the host reads through the plug-in information
// record: status, N data columns, ASCII, Information, then 0.
const int32_t* SpiColumnWidths();
void SetSpiColumnWidths(int wordsPerRow, int wordSize, bool hideAsciiInfo);
