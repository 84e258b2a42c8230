#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

namespace wire3 {

// A value in the host's radix (ASCII shown as hexadecimal) with the host's
// display flags, from its low `bits` bits.
std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits);

// The operation names of an operation word: "(READ)" ... for the report,
// and the label prefixes, long and short. Null when no op flag is set.
const char* OperationName(uint32_t word, bool eeprom);
const char* ExtendedName(uint32_t word);

// The label of one item word: its text (written is false when the buffer
// is to stay as it is) and colour index; 0 for idle items, else 1. Reads
// only the record and constant tables.
int ItemText(const _PLUGINCFG* cfg, uint32_t word, std::string& text, bool& written, int& colour);

}  // namespace wire3
