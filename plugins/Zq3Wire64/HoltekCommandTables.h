#pragma once

#include <cstdint>

// Names of the 9-bit commands of HOLTEK LED and LCD driver chips. A row
// names every code c with (c AND mask) = value; the rows of the chosen
// table are tried from first to last and the last matching row wins.
namespace holtek {

struct CommandRow {
  uint16_t mask;
  uint16_t value;
  const char* name;
};

// The LCD chips as the settings dialog lists them (index in +1688 bits
// 14-17).
constexpr int kLcdChipCount = 7;
extern const char* const kLcdChipNames[kLcdChipCount];

// The name of a command code for the LED table (lcd false) or the table
// of LCD chip lcdChip; empty when no row matches or the chip index is not
// one of the listed chips.
const char* CommandName(uint32_t code, bool lcd, uint32_t lcdChip);

// Number of rows of a table (tests): the LED table for lcd false.
int RowCount(bool lcd, uint32_t lcdChip);

}  // namespace holtek
