#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

namespace i2ceeprom {

// A value in the host's radix (ASCII shown as hexadecimal) with the host's
// display flags, from its low `bits` bits.
std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits);

// The label of one item word and its colour index in the common colour
// table; returns 0 for idle items (text and colour then untouched), else 1.
// Reads only the record and constant tables.
int ItemText(const _PLUGINCFG* cfg, uint32_t word, std::string& text, int& colour, bool& textWritten);

// The names of the 24LCS61/62 command-select values as the report shows
// them (indexed by the 2-bit value).
const char* ReportCommandName(uint32_t value);

}  // namespace i2ceeprom
